// Keystroke filters of every numeric box and the change normalisers of the crafting page. The rules
// themselves live in shell/keyfilter; the handlers only read the box, apply a filter and act on its verdict.
#include "Unit1.h"
#include "forms/edit.h"
#include "shell/keyfilter.h"
#include "ui_Unit1.h"

namespace {

void applyFilter(shell::Filter filter, forms::Edit& box, char16_t& key) {
    const shell::Verdict verdict =
        shell::applyRules(filter, box.text().toStdU16String(), static_cast<std::size_t>(box.selStart()),
                          static_cast<std::size_t>(box.selLength()), key);
    if (verdict.zeroFirst) {
        box.setText(QStringLiteral("0"));
        box.setCaretToEnd();  // also when the text already was "0" and setText left it as it was
    }
    if (!verdict.letThrough)
        key = 0;
}

}  // namespace

void TForm1::Edit1KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit1KeyPress, Sender, Key);
}

void TForm1::Edit5KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit5KeyPress, Sender, Key);
}

void TForm1::Edit7KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit7KeyPress, Sender, Key);
}

void TForm1::Edit9KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit9KeyPress, Sender, Key);
}

void TForm1::Edit39KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit39KeyPress, Sender, Key);
}

void TForm1::Edit43KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit43KeyPress, Sender, Key);
}

void TForm1::Edit41KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit41KeyPress, Sender, Key);
}

void TForm1::Edit44KeyPress(forms::Edit& Sender, char16_t& Key) {
    applyFilter(shell::filters::kEdit44KeyPress, Sender, Key);
}

// An emptied box reads "0"; the caret goes to the end after every change, also one typed in the middle.
void TForm1::Edit4Change(forms::Edit& Sender) {
    if (Sender.text().isEmpty())
        Sender.setText(QStringLiteral("0"));
    Sender.setCaretToEnd();
}

// A lone point reads "0.", an emptied box "0"; otherwise the caret stays where the user put it.
void TForm1::Edit5Change(forms::Edit& Sender) {
    if (Sender.text() == QLatin1String(".")) {
        Sender.setText(QStringLiteral("0."));
        Sender.setCaretToEnd();
    }
    if (Sender.text().isEmpty()) {
        Sender.setText(QStringLiteral("0"));
        Sender.setCaretToEnd();
    }
}
