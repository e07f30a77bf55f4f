// Connects this room's handlers to the window's controls.
#include "Unit1.h"
#include "forms/label.h"
#include "forms/look.h"
#include "forms/pages.h"
#include "forms/timer.h"
#include "ui_Unit1.h"

namespace {
// Shown on the clicker's page where no desktop back end works (Wayland without X, offscreen): the hot
// keys never arrive there, and the player should not wait for them.
constexpr char kUnavailableNote[] = "注意：当前桌面不支持全局热键与模拟按键（需要X11或Windows），本页自动制造不可用。";
}  // namespace

void TForm1::wireClicker() {
    m_pageShow->onShow(*ui->ts1, [this] { ts1Show(); });
    tmr1->onTick([this] { tmr1Timer(); });
    tmr2->onTick([this] { tmr2Timer(); });
    tmr3->onTick([this] { tmr3Timer(); });
    tmr4->onTick([this] { tmr4Timer(); });
    tmr5->onTick([this] { tmr5Timer(); });

    if (m_desktop == nullptr) {
        auto* note = new forms::Label(ui->ts1);
        note->setObjectName(QStringLiteral("clickerUnavailable"));
        note->setAutoSize(false);
        note->setWordWrap(true);
        note->setGeometry(12, 253, 255, 30);
        note->setTextColor(forms::namedColor(QStringLiteral("red")));
        note->setCaption(QString::fromUtf8(kUnavailableNote));
    }
}
