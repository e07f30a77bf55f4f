#pragma once
// The window's first position: centred on the work area of its screen, frame included.
class QWidget;

namespace forms {

// Centres the window when it is shown, and once more when the window manager's frame around it becomes
// known (on X11 only after the window is mapped and framed); after that the user's moves are left alone.
void centreOnScreen(QWidget& window);

}  // namespace forms
