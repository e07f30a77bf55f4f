// The crafting page's computation: read the boxes, compute the plan, write the result. What is
// written before an error stays written.
#include "Unit1.h"
#include "crafting/plan.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "ui_Unit1.h"

namespace {
std::string utf8(const QLineEdit& box) { return box.text().toStdString(); }
QString qs(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

void TForm1::wireCrafting() {
    connect(ui->Button1, &QPushButton::clicked, this, [this] { forms::guarded([this] { Button1Click(); }); });
}

void TForm1::Button1Click() {
    const crafting::Inputs inputs{utf8(*ui->Edit1), utf8(*ui->Edit2), utf8(*ui->Edit10),
                                  utf8(*ui->Edit3), utf8(*ui->Edit4), utf8(*ui->Edit5),
                                  utf8(*ui->Edit6), utf8(*ui->Edit7), utf8(*ui->Edit8)};
    if (crafting::asksProficiencyPerItem(inputs)) {
        ui->Label7->setCaption(QString::fromUtf8(crafting::kAskProficiencyPerItem.data(),
                                                 static_cast<qsizetype>(crafting::kAskProficiencyPerItem.size())));
        return;
    }
    const crafting::Plan plan = crafting::computePlan(inputs);
    ui->Edit34->setText(qs(crafting::goldTotalText(plan)));
    const trade::Figures total = crafting::splitGoldTotal(utf8(*ui->Edit34));
    ui->Label7->setCaption(qs(crafting::resultText(plan, total)));
    ui->Edit34->setText(qs(crafting::remainingProficiencyLine(plan)));
}
