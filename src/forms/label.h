#pragma once
// The program's label: sizes itself to its caption unless it has a fixed size, has a text colour of its
// own, and reports clicks (result labels copy themselves when clicked). Its caption is measured and
// painted with the window's caption layout (look/caption_label.h).
#include <QColor>

#include <functional>

#include "look/caption_label.h"

namespace forms {

class Label : public look::CaptionLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    using ClickHandler = std::function<void(Label& sender)>;

    explicit Label(QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Sets the caption; an auto-size label then fits itself to it, keeping its top-left corner (and its
    // width, when it wraps).
    void setCaption(const QString& caption);
    void fitToCaption();
    QString caption() const { return text(); }

    void setTextColor(const QColor& color);
    QColor textColor() const;

    // One handler per label: a second call replaces the first.
    void onClick(ClickHandler handler) { m_click = std::move(handler); }

    // While one is alive, labels do not fit themselves: a form being loaded, whose fonts are not final
    // yet, fits its labels once when it is done.
    class FittingHeld {
    public:
        FittingHeld();
        ~FittingHeld();
        FittingHeld(const FittingHeld&) = delete;
        FittingHeld& operator=(const FittingHeld&) = delete;
    };

protected:
    // An auto-size label fits itself again when its font changes.
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_autoSize = true;
    bool m_leftPressed = false;
    ClickHandler m_click;
};

}  // namespace forms
