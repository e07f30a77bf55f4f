// The stall page: the sale row (Edit9Change), the purchase row (Edit19Change) and the profit update
// that both run last. Every keystroke recomputes. Each step writes its boxes before the next one reads them,
// so an error leaves exactly what was written before it; the hidden boxes Edit18, Edit31, Edit32 and Edit33
// hold the values between steps and, for Edit31 and Edit32, between events.
#include <array>
#include <string>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/text.h"
#include "trade/stall.h"
#include "ui_Unit1.h"

namespace {

using Boxes = std::array<forms::Edit*, 4>;  // brick, gold, silver, copper

using forms::qstr;
using forms::utf8;

trade::AmountTexts textsOf(const Boxes& boxes) {
    return {utf8(*boxes[0]), utf8(*boxes[1]), utf8(*boxes[2]), utf8(*boxes[3])};
}

void write(const Boxes& boxes, const trade::AmountTexts& texts) {
    boxes[0]->setText(qstr(texts.brick));
    boxes[1]->setText(qstr(texts.gold));
    boxes[2]->setText(qstr(texts.silver));
    boxes[3]->setText(qstr(texts.copper));
}

Boxes profitBoxes(const Ui::TForm1& ui) { return {ui.Edit27, ui.Edit28, ui.Edit29, ui.Edit30}; }

// Rewriting the box runs its change handler again at once; that nested run finds the text in normal form
// and does the whole computation before this one goes on. A text that is no number stops here, leaving
// the box and its caret as they were.
void normalise(forms::Edit& box) {
    box.setText(qstr(trade::normalisedPriceText(utf8(box))));
    box.setCaretToEnd();
}

}  // namespace

void TForm1::Edit9Change(forms::Edit& Sender) {
    normalise(Sender);
    const Boxes proceedsBoxes{ui->Edit14, ui->Edit15, ui->Edit16, ui->Edit17};
    const trade::AmountTexts price = textsOf({ui->Edit9, ui->Edit11, ui->Edit12, ui->Edit13});
    if (trade::readsZero(price))
        write(profitBoxes(*ui), {"0", "0", "0", "0"});
    if (trade::isOneCopperSale(price)) {
        write(proceedsBoxes, trade::oneCopperProceeds());
    } else {
        ui->Edit18->setText(qstr(trade::afterStallTax(price)));
        write(proceedsBoxes, trade::figuresOf(utf8(*ui->Edit18)));
    }
    ui->Edit32->setText(qstr(trade::wholeCopper(textsOf(proceedsBoxes))));
    updateProfit();
}

void TForm1::Edit19Change(forms::Edit& Sender) {
    normalise(Sender);
    const Boxes costBoxes{ui->Edit23, ui->Edit24, ui->Edit25, ui->Edit26};
    const trade::AmountTexts price = textsOf({ui->Edit19, ui->Edit20, ui->Edit21, ui->Edit22});
    if (trade::readsZero(price))
        write(profitBoxes(*ui), {"0", "0", "0", "0"});
    ui->Edit18->setText(qstr(trade::withPurchaseFee(price)));
    write(costBoxes, trade::costFigures(utf8(*ui->Edit18), price));
    ui->Edit31->setText(qstr(trade::wholeCopper(textsOf(costBoxes))));
    updateProfit();
}

void TForm1::updateProfit() {
    const std::string proceeds = utf8(*ui->Edit32);
    const std::string cost = utf8(*ui->Edit31);
    if (!trade::hasBothSides(proceeds, cost))
        return;
    ui->Edit33->setText(qstr(trade::profit(proceeds, cost)));
    write(profitBoxes(*ui), trade::figuresOf(utf8(*ui->Edit33)));
}
