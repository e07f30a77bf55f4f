// The jade page: its three number boxes kept in normal form, and the comparison behind btn1. What the
// comparison writes before an error stays written; lbl13 then keeps its previous caption.
#include "Unit1.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/text.h"
#include "jade/comparison.h"
#include "ui_Unit1.h"

namespace {

using forms::qstr;
using forms::utf8;

// The box normalises itself again when it is written; that nested pass finds the normal form and only
// moves the caret.
void normalise(forms::Edit& box, jade::Sign sign) {
    if (box.text().isEmpty())
        box.setText(QStringLiteral("0"));
    box.setText(qstr(jade::normalisedText(utf8(box), sign)));
    box.setCaretToEnd();
}

}  // namespace

void TForm1::Edit42Change(forms::Edit& Sender) { normalise(Sender, jade::Sign::Drop); }

void TForm1::Edit43Change(forms::Edit& Sender) { normalise(Sender, jade::Sign::Drop); }

void TForm1::Edit44Change(forms::Edit& Sender) { normalise(Sender, jade::Sign::Keep); }

void TForm1::btn1Click() {
    const jade::Inputs inputs{utf8(*ui->Edit41), utf8(*ui->Edit42), utf8(*ui->Edit43), utf8(*ui->Edit44),
                              utf8(*ui->Edit53)};
    const auto boxOf = [this](jade::Box box) -> forms::Edit& {
        switch (box) {
        case jade::Box::Edit41:
            return *ui->Edit41;
        case jade::Box::Edit53:
            return *ui->Edit53;
        case jade::Box::Edit45:
            return *ui->Edit45;
        case jade::Box::Edit46:
            return *ui->Edit46;
        case jade::Box::Edit47:
            return *ui->Edit47;
        case jade::Box::Edit48:
            return *ui->Edit48;
        case jade::Box::Edit49:
            return *ui->Edit49;
        case jade::Box::Edit50:
            return *ui->Edit50;
        }
        return *ui->Edit50;  // not reached: every box is listed above
    };
    const std::string result = jade::compare(
        inputs, [&boxOf](jade::Box box, const std::string& text) { boxOf(box).setText(qstr(text)); });
    ui->lbl13->setCaption(qstr(result));
}
