// Page-show handlers of the first two pages: they switch the colour cycling of the stall page's notice
// and the clicker's elapsed display.
#include "Unit1.h"
#include "forms/pages.h"
#include "forms/timer.h"
#include "ui_Unit1.h"

void TForm1::wireShell() {
    m_pageShow = new forms::PageShowEvents(*this, *ui->PageControl1);
    m_pageShow->onShow(*ui->TabSheet1, [this] { TabSheet1Show(); });
    m_pageShow->onShow(*ui->TabSheet2, [this] { TabSheet2Show(); });
    wireFilters();
}

void TForm1::TabSheet1Show() {
    Timer1->setEnabled(false);
    tmr4->setEnabled(false);
}

void TForm1::TabSheet2Show() {
    Timer1->setEnabled(true);
    tmr4->setEnabled(false);
}
