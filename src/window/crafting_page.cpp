// The crafting page's computation: read the boxes, compute the plan, write the result. What is
// written before an error stays written.
#include "Unit1.h"
#include "crafting/plan.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "forms/text.h"
#include "ui_Unit1.h"

using forms::qstr;
using forms::utf8;

void TForm1::Button1Click() {
    const crafting::Inputs inputs{utf8(*ui->Edit1), utf8(*ui->Edit2), utf8(*ui->Edit10),
                                  utf8(*ui->Edit3), utf8(*ui->Edit4), utf8(*ui->Edit5),
                                  utf8(*ui->Edit6), utf8(*ui->Edit7), utf8(*ui->Edit8)};
    if (crafting::asksProficiencyPerItem(inputs)) {
        ui->Label7->setCaption(qstr(crafting::kAskProficiencyPerItem));
        return;
    }
    const crafting::Plan plan = crafting::computePlan(inputs);
    ui->Edit34->setText(qstr(crafting::goldTotalText(plan)));
    const trade::Figures total = crafting::splitGoldTotal(utf8(*ui->Edit34));
    ui->Label7->setCaption(qstr(crafting::resultText(plan, total)));
    ui->Edit34->setText(qstr(crafting::remainingProficiencyLine(plan)));
}
