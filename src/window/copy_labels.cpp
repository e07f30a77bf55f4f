// The copyable result labels (Label7 of the crafting page, lbl13 of the jade page) and the colour cycling
// of the stall page's notice Label40.
#include <QColor>
#include <QString>

#include "Unit1.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "look/look.h"
#include "runtime/random.h"
#include "ui_Unit1.h"

namespace {

// Puts the heading line and the caption on the clipboard, then confirms. A clipboard that cannot be opened
// ends the copy with its error before the confirmation.
void copyWithHeading(const QString& heading, const forms::Label& label) {
    forms::setClipboardText(heading + QLatin1Char('\n') + label.caption());
    forms::showMessage(QString::fromUtf8("成功复制到剪切板，粘贴请按Ctrl+V"));
}

}  // namespace

// The crafting computation leaves its remaining-proficiency line in Edit34: that is the heading.
void TForm1::Label7Click() { copyWithHeading(ui->Edit34->text(), *ui->Label7); }

void TForm1::lbl13Click() { copyWithHeading(QString::fromUtf8("买金还是买仙玉划算"), *ui->lbl13); }

void TForm1::Timer1Timer() { ui->Label40->setTextColor(look::qcolor(runtime::randomColour())); }
