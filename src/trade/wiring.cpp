// Connects this room's handlers to the window's controls.
#include "Unit1.h"
#include "forms/edit.h"
#include "ui_Unit1.h"

void TForm1::wireTrade() {
    for (forms::Edit* box : {ui->Edit9, ui->Edit11, ui->Edit12, ui->Edit13})
        box->onChange([this](forms::Edit& sender) { Edit9Change(sender); });
    for (forms::Edit* box : {ui->Edit19, ui->Edit20, ui->Edit21, ui->Edit22})
        box->onChange([this](forms::Edit& sender) { Edit19Change(sender); });
}
