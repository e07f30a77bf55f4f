#pragma once
// The two modal boxes of the program. Both are titled with the application title and have one OK
// button; their modal loop keeps timers and hot keys running.
#include <QString>

namespace forms {

void setApplicationTitle(const QString& title);
QString applicationTitle();

// Informational message: no icon.
void showMessage(const QString& text);

// Error box: stop icon; a full stop is added when the last character sorts after ".".
void showErrorBox(const QString& message);

// The error box's text for a message.
QString errorBoxText(const QString& message);

}  // namespace forms
