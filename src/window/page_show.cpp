// Page-show handlers of the first two pages: they switch the colour cycling of the stall page's notice
// and the clicker's elapsed display.
#include "Unit1.h"
#include "forms/timer.h"
#include "ui_Unit1.h"

void TForm1::TabSheet1Show() {
    Timer1->setEnabled(false);
    tmr4->setEnabled(false);
}

void TForm1::TabSheet2Show() {
    Timer1->setEnabled(true);
    tmr4->setEnabled(false);
}
