// Connects this room's handlers to the window's controls.
#include <QPushButton>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "ui_Unit1.h"

void TForm1::wireJade() {
    ui->Edit42->onChange([this](forms::Edit& sender) { Edit42Change(sender); });
    ui->Edit43->onChange([this](forms::Edit& sender) { Edit43Change(sender); });
    ui->Edit44->onChange([this](forms::Edit& sender) { Edit44Change(sender); });
    connect(ui->btn1, &QPushButton::clicked, this, [this] { forms::guarded([this] { btn1Click(); }); });
    wireCopyLabels();
}
