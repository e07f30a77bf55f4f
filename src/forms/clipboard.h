#pragma once
#include <QString>

namespace forms {

// Replaces the clipboard's content with plain text. Raises the run-time error "Cannot open clipboard"
// when the system clipboard cannot take it.
void setClipboardText(const QString& text);

}  // namespace forms
