#pragma once
// Push buttons as a Windows window has them: Enter (or the keypad's Enter) on a focused button presses
// it, as Space does. Qt does that only for the buttons of a dialog.
class QPushButton;

namespace forms {

void pressOnEnter(QPushButton& button);

}  // namespace forms
