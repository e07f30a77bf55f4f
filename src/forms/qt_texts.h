#pragma once
// Qt's own texts (the edit boxes' context menu, the message boxes' button) in Simplified Chinese, as the
// rest of the window is: the translation travels inside the program and is used whatever the locale.
class QCoreApplication;

namespace forms {

// Installs the translation on the application; false when it could not be loaded.
bool useChineseQtTexts(QCoreApplication& application);

}  // namespace forms
