#include "forms/dialogs.h"

#include <QMessageBox>

namespace forms {

namespace {
QString& titleStore() {
    static QString title;
    return title;
}

void showBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
}  // namespace

// Not Qt's application display name: on X11 Qt appends that to every window caption.
void setApplicationTitle(const QString& title) { titleStore() = title; }

QString applicationTitle() { return titleStore(); }

void showMessage(const QString& text) { showBox(QMessageBox::NoIcon, text); }

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message) { showBox(QMessageBox::Critical, errorBoxText(message)); }

}  // namespace forms
