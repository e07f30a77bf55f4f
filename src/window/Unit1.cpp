// The window's construction and the wiring of every handler to its control, in the order they happen.
// The handlers themselves live in one file per page or subsystem beside this one.
#include "Unit1.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <cstring>
#include <initializer_list>

#include "clicker/clicker.h"
#include "forms/button.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "forms/pages.h"
#include "forms/placement.h"
#include "forms/text.h"
#include "forms/timer.h"
#include "look/look.h"
#include "look/window_style.h"
#include "shell/titles.h"
#include "ui_Unit1.h"

namespace {
constexpr int kClientWidth = 563;
constexpr int kClientHeight = 310;
constexpr int kWindowFontPixels = 11;

// Shown on the clicker's page where no desktop back end works (Wayland without X, offscreen): the hot
// keys never arrive there, and the player should not wait for them.
constexpr char kUnavailableNote[] =
    "注意：当前桌面不支持全局热键与模拟按键（需要X11或Windows），本页自动制造不可用。";

// The program's icon (packaging/lansha-calculator.png), from the pixels the build converted it to.
QIcon programIcon() {
    constexpr int kSide = 64;
    QFile file(QStringLiteral(":/lansha-calculator-64.rgba"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pixels = file.readAll();
    QImage image(kSide, kSide, QImage::Format_RGBA8888);
    if (pixels.size() != image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), pixels.constData(), static_cast<std::size_t>(pixels.size()));
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

TForm1::TForm1(desktop::Desktop* backEnd, const desktop::Situation& situation, QWidget* parent)
    : QWidget(parent),
      m_desktop(backEnd != nullptr ? backEnd : &m_noBackEnd),
      m_situation(situation),
      ui(std::make_unique<Ui::TForm1>()) {
    m_desktop->setFailureReceiver(this);
    if (forms::applicationTitle().isEmpty())
        forms::setApplicationTitle(forms::qstr(shell::kApplicationTitle));
    // The default texts are loaded here, before any handler is connected: they raise no change event.
    look::applyWindowFont(*this, kWindowFontPixels);
    {
        // The labels' own fonts come after the form is loaded: fit them once, with those.
        const forms::Label::FittingHeld notYet;
        // The form's pages are made without a parent, in the application's font, and take the window's
        // when they join the page control: every box of theirs would lay its text out twice.
        const look::ApplicationFontWhile pagesInTheWindowsFont(font());
        ui->setupUi(this);
        look::applyLook(*this);
        look::applyWindowStyle(*this);
    }
    fitLabels();
    nameForScreenReaders();
    createTimers();
    m_pageShow = new forms::PageShowEvents(*this, *ui->PageControl1);
    forms::focusTabBarOnClick(*ui->PageControl1);
    forms::keepPageOnWheel(*ui->PageControl1);
    wirePageShows();
    wireFilters();
    wireCrafting();
    wireTrade();
    wireJade();
    wireCopyLabels();
    wireClicker();
    placeWindow();
    FormCreate();
}

// The hot keys end with the window, as they do when a window is destroyed.
TForm1::~TForm1() {
    if (m_preciseTiming)
        m_desktop->endPreciseTiming();
    m_desktop->releaseHotKeys(*this);
    if (m_desktop->failureReceiver() == this)
        m_desktop->setFailureReceiver(nullptr);
}

void TForm1::fitLabels() {
    for (forms::Label* label : findChildren<forms::Label*>()) {
        // The form file cannot hold carriage returns (uic drops them); the captions' line breaks are CR LF.
        QString caption = label->text();
        caption.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        label->setText(caption);
        // Every label has its final font now: each is measured once, whatever page it is on, so that its
        // geometry is right from the start for anyone who reads it.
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
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(programIcon());
    forms::centreOnScreen(*this);
}

void TForm1::wirePageShows() {
    m_pageShow->onShow(*ui->TabSheet1, [this] { TabSheet1Show(); });
    m_pageShow->onShow(*ui->TabSheet2, [this] { TabSheet2Show(); });
    m_pageShow->onShow(*ui->ts1, [this] {
        ts1Show();
        takeHotKeys();
    });
}

void TForm1::wireFilters() {
    using KeyPress = void (TForm1::*)(forms::Edit&, char16_t&);
    using Change = void (TForm1::*)(forms::Edit&);
    const auto keyPress = [this](KeyPress handler, std::initializer_list<forms::Edit*> boxes) {
        for (forms::Edit* box : boxes)
            box->onKeyPress(
                [this, handler](forms::Edit& sender, char16_t& key) { (this->*handler)(sender, key); });
    };
    const auto change = [this](Change handler, std::initializer_list<forms::Edit*> boxes) {
        for (forms::Edit* box : boxes)
            box->onChange([this, handler](forms::Edit& sender) { (this->*handler)(sender); });
    };
    keyPress(&TForm1::Edit1KeyPress, {ui->Edit1, ui->Edit2, ui->Edit10, ui->Edit3, ui->Edit4});
    keyPress(&TForm1::Edit5KeyPress, {ui->Edit5, ui->Edit6, ui->Edit8});
    keyPress(&TForm1::Edit7KeyPress, {ui->Edit7});
    keyPress(&TForm1::Edit9KeyPress,
             {ui->Edit9, ui->Edit11, ui->Edit12, ui->Edit13, ui->Edit19, ui->Edit20, ui->Edit21, ui->Edit22});
    keyPress(&TForm1::Edit39KeyPress, {ui->Edit39, ui->Edit40});
    keyPress(&TForm1::Edit43KeyPress, {ui->Edit42, ui->Edit43});
    keyPress(&TForm1::Edit41KeyPress, {ui->Edit41});
    keyPress(&TForm1::Edit44KeyPress, {ui->Edit44, ui->Edit53});
    change(&TForm1::Edit4Change, {ui->Edit1, ui->Edit2, ui->Edit10, ui->Edit3, ui->Edit4});
    change(&TForm1::Edit5Change, {ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8});
}

void TForm1::wireCrafting() {
    connect(ui->Button1, &QPushButton::clicked, this, [this] { forms::guarded([this] { Button1Click(); }); });
    forms::pressOnEnter(*ui->Button1);
}

void TForm1::wireTrade() {
    for (forms::Edit* box : {ui->Edit9, ui->Edit11, ui->Edit12, ui->Edit13})
        box->onChange([this](forms::Edit& sender) { Edit9Change(sender); });
    for (forms::Edit* box : {ui->Edit19, ui->Edit20, ui->Edit21, ui->Edit22})
        box->onChange([this](forms::Edit& sender) { Edit19Change(sender); });
}

void TForm1::wireJade() {
    ui->Edit42->onChange([this](forms::Edit& sender) { Edit42Change(sender); });
    ui->Edit43->onChange([this](forms::Edit& sender) { Edit43Change(sender); });
    ui->Edit44->onChange([this](forms::Edit& sender) { Edit44Change(sender); });
    connect(ui->btn1, &QPushButton::clicked, this, [this] { forms::guarded([this] { btn1Click(); }); });
    forms::pressOnEnter(*ui->btn1);
}

void TForm1::wireCopyLabels() {
    ui->Label7->onClick([this](forms::Label&) { Label7Click(); });
    ui->lbl13->onClick([this](forms::Label&) { lbl13Click(); });
    Timer1->onTick([this] { Timer1Timer(); });
}

void TForm1::wireClicker() {
    tmr1->onTick([this] { tmr1Timer(); });
    tmr2->onTick([this] { tmr2Timer(); });
    tmr3->onTick([this] { tmr3Timer(); });
    tmr4->onTick([this] { tmr4Timer(); });
    tmr5->onTick([this] { tmr5Timer(); });

    if (!hasBackEnd())
        addClickerNote("clickerUnavailable", kUnavailableNote);
    else if (m_situation.waylandSession)
        addClickerNote("clickerWaylandNote", clicker::kXWaylandNote);
}
