// The stall page: the sale row (Edit9Change) and the purchase row (Edit19Change), each ending in the
// profit update. Every keystroke recomputes. The order of the steps is the trade room's; the handlers
// normalise the box that changed, read the boxes and write what the room hands back. The hidden boxes
// Edit18, Edit31, Edit32 and Edit33 hold the values between steps and, for Edit31 and Edit32, between events.
#include <iterator>
#include <string>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/text.h"
#include "trade/stall.h"
#include "ui_Unit1.h"

namespace {

using forms::qstr;
using forms::utf8;

trade::AmountTexts textsOf(const forms::Edit& brick, const forms::Edit& gold, const forms::Edit& silver,
                           const forms::Edit& copper) {
    return {utf8(brick), utf8(gold), utf8(silver), utf8(copper)};
}

// Rewriting the box runs its change handler again at once; that nested run finds the text in normal form
// and does the whole computation before this one goes on. A text that is no number stops here, leaving
// the box and its caret as they were.
void normalise(forms::Edit& box) {
    box.setText(qstr(trade::normalisedPriceText(utf8(box))));
    box.setCaretToEnd();
}

// Writes the room's results into the page's boxes.
trade::BoxWriter writerFor(const Ui::TForm1& ui) {
    return [&ui](trade::Box box, const std::string& text) {
        // In the order of trade::Box.
        forms::Edit* const boxes[] = {ui.Edit14, ui.Edit15, ui.Edit16, ui.Edit17, ui.Edit18, ui.Edit23,
                                      ui.Edit24, ui.Edit25, ui.Edit26, ui.Edit27, ui.Edit28, ui.Edit29,
                                      ui.Edit30, ui.Edit31, ui.Edit32, ui.Edit33};
        static_assert(std::size(boxes) == static_cast<std::size_t>(trade::Box::Edit33) + 1);
        boxes[static_cast<std::size_t>(box)]->setText(qstr(text));
    };
}

}  // namespace

void TForm1::Edit9Change(forms::Edit& Sender) {
    normalise(Sender);
    trade::sell(textsOf(*ui->Edit9, *ui->Edit11, *ui->Edit12, *ui->Edit13), utf8(*ui->Edit31),
                writerFor(*ui));
}

void TForm1::Edit19Change(forms::Edit& Sender) {
    normalise(Sender);
    trade::buy(textsOf(*ui->Edit19, *ui->Edit20, *ui->Edit21, *ui->Edit22), utf8(*ui->Edit32),
               writerFor(*ui));
}
