#include "support/modal_catcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace support {

ModalCatcher::ModalCatcher() {
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &ModalCatcher::poll);
    m_poll.start();
}

ModalCatcher::~ModalCatcher() = default;

void ModalCatcher::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    m_boxes.push_back(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

}  // namespace support
