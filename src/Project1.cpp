// The main block: application, title, the one window, the message loop.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/dialogs.h"
#include "forms/qt_texts.h"
#include "forms/text.h"
#include "look/fonts_ahead.h"
#include "look/look.h"
#include "shell/titles.h"
#include "start_messages.h"

int main(int argc, char* argv[]) {
    if (!start_messages::displayReachable(argc > 0 ? argv[0] : nullptr))
        return start_messages::kNoWindowSystem;
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // Prefer X11 wherever an X display is reachable (also through XWayland): the hot keys and the
    // synthesised input need it; Wayland only as the fallback of a Wayland session (WAYLAND_DISPLAY set):
    // without one, libwayland would print a line of its own before ours when the X display fails. (Not
    // on Windows, where Wine hands the X DISPLAY on to its programs.) An empty DISPLAY names no X
    // display: Qt would only warn that it cannot connect to it.
    const char* x11 = std::getenv("DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && x11 != nullptr && *x11 != '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        qputenv("QT_QPA_PLATFORM", wayland != nullptr && *wayland != '\0' ? "xcb;wayland" : "xcb");
    }
#endif
    start_messages::toStandardError();
    look::chooseScaleRounding();
    start_messages::holdWhileOpening();
    // The fonts' set-up (fontconfig's, Wine's Tahoma) runs beside the application's connection to the
    // display; the environment is settled by now.
    look::FontsReadAhead fonts;
    QApplication application(argc, argv);
    start_messages::showHeld();
    if (!forms::useChineseQtTexts(application))
        std::fputs("Project1: Qt's Chinese texts are missing; menus and buttons show in English\n", stderr);
    // The desktop entry's name: docks match the running window to its launcher by it (on Wayland as the
    // app id; on X11 the entry names the window's class, Project1, as well).
    QGuiApplication::setDesktopFileName(QStringLiteral("lansha-calculator"));
    forms::setApplicationTitle(forms::qstr(shell::kApplicationTitle));
    // The captions' colours were chosen for a light face: on a dark desktop theme the window takes the
    // classic light colours instead.
    look::useReadablePalette();
    // The clicker's back end; where none can work the window is made without one and says so.
    const desktop::NativeDesktop native = desktop::openNativeDesktop();
    if (!native.desktop)
        std::fprintf(stderr, "Project1: the auto-crafting clicker is off: %s\n",
                     native.unavailableReason.c_str());
    // Before the window's first font.
    fonts.wait();
    const auto Form1 = std::make_unique<TForm1>(native.desktop.get(), native.situation);
    Form1->show();
    return application.exec();
}
