#pragma once
// Catches the modal message boxes a handler opens: records title, text and icon, and closes each one
// with its OK button, so that a test can click and then look at what the user would have seen.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace support {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    int buttons;
};

class ModalCatcher : public QObject {
    Q_OBJECT

public:
    ModalCatcher();
    ~ModalCatcher() override;

    const std::vector<SeenBox>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

private:
    void poll();

    QTimer m_poll;
    std::vector<SeenBox> m_boxes;
};

}  // namespace support
