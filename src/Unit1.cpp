#include "Unit1.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>

#include "forms/dialogs.h"
#include "forms/text.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "forms/look.h"
#include "forms/pages.h"
#include "forms/timer.h"
#include "shell/titles.h"
#include "ui_Unit1.h"

namespace {
constexpr int kClientWidth = 563;
constexpr int kClientHeight = 310;
constexpr int kWindowFontPixels = 11;
}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(static_cast<desktop::Desktop*>(nullptr), parent) {}

TForm1::TForm1(desktop::Desktop& backEnd, QWidget* parent) : TForm1(&backEnd, parent) {}

TForm1::TForm1(desktop::Desktop* backEnd, QWidget* parent)
    : QWidget(parent), m_desktop(backEnd), ui(std::make_unique<Ui::TForm1>()) {
    if (forms::applicationTitle().isEmpty())
        forms::setApplicationTitle(forms::qstr(shell::kApplicationTitle));
    // The default texts are loaded here, before any handler is connected: they raise no change event.
    forms::applyWindowFont(*this, kWindowFontPixels);
    ui->setupUi(this);
    forms::applyLook(*this);
    fitLabels();
    createTimers();
    wireShell();
    wireCrafting();
    wireTrade();
    wireJade();
    wireClicker();
    placeWindow();
    FormCreate();
}

// The hot keys end with the window, as they do when a window is destroyed.
TForm1::~TForm1() {
    if (m_desktop != nullptr)
        m_desktop->releaseHotKeys(*this);
}

void TForm1::fitLabels() {
    for (forms::Label* label : findChildren<forms::Label*>()) {
        // The form file cannot hold carriage returns (uic drops them); the captions' line breaks are CR LF.
        QString caption = label->text();
        caption.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        label->setText(caption);
        // Fonts of their own are applied after the form is loaded: fit auto-size labels again.
        label->fitToCaption();
    }
}

void TForm1::createTimers() {
    struct TimerSetting {
        forms::Timer** timer;
        const char* name;
        int interval;
    };
    const TimerSetting settings[] = {{&Timer1, "Timer1", 3000}, {&tmr1, "tmr1", 1000}, {&tmr2, "tmr2", 1000},
                          {&tmr3, "tmr3", 1000},     {&tmr4, "tmr4", 1000}, {&tmr5, "tmr5", 1000}};
    for (const TimerSetting& setting : settings) {
        auto* timer = new forms::Timer(this);
        timer->setObjectName(QString::fromLatin1(setting.name));
        timer->setInterval(setting.interval);
        *setting.timer = timer;
    }
}

void TForm1::placeWindow() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(QIcon(QStringLiteral(":/lansha-calculator.png")));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}
