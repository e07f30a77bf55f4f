#include "forms/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "runtime/errors.h"

namespace forms {

void setClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw runtime::Error("Cannot open clipboard");
    clipboard->setText(text, QClipboard::Clipboard);
    // Qt reports no failure of its own; a clipboard that did not take the text is one we could not open.
    if (clipboard->text(QClipboard::Clipboard) != text)
        throw runtime::Error("Cannot open clipboard");
}

}  // namespace forms
