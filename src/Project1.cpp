// The main block: application, title, the one window, the message loop.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "desktop/native.h"
#include "forms/dialogs.h"
#include "forms/qt_texts.h"
#include "forms/text.h"
#include "look/look.h"
#include "shell/titles.h"

namespace {
QtMessageHandler g_qtMessages = nullptr;

// The desktop back end's failures go to standard error, on Windows too, where Qt would hand a program
// without a console's messages to the debugger instead; nothing is written to a file.
void toStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, lcDesktop().categoryName()) == 0) {
        std::fprintf(stderr, "%s: %s\n", context.category, message.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    if (g_qtMessages != nullptr)
        g_qtMessages(type, context, message);
}

// Without a display Qt would abort with a long message; say it in one line instead.
bool displayReachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#else
    return true;
#endif
}
// While Qt opens the window system it may only warn, or give up: with no platform that can start (no
// compositor at WAYLAND_DISPLAY, no plug-in for it) it prints several lines and aborts. Its messages are
// held back meanwhile: on success they are shown as usual, on failure the first says why, in one line.
constexpr int kNoWindowSystem = 2;

struct HeldMessage {
    QtMsgType type;
    std::string category, text;
};
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages().push_back({type, context.category ? context.category : "", text.toStdString()});
        return;
    }
    std::string reason;
    for (const HeldMessage& message : heldMessages())
        if (message.type != QtDebugMsg && message.type != QtInfoMsg && !message.text.empty()) {
            reason = message.text;
            break;
        }
    if (reason.empty())
        reason = text.section(QLatin1Char('\n'), 0, 0).toStdString();
    std::fprintf(stderr, "Project1: no window system could be opened (DISPLAY %s, WAYLAND_DISPLAY %s): %s\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset",
                 std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "unset", reason.c_str());
    std::fflush(stderr);
    std::_Exit(kNoWindowSystem);
}

void showHeldMessages() {
    for (const HeldMessage& message : heldMessages()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, QString::fromStdString(message.text));
    }
    heldMessages().clear();
}
}  // namespace

int main(int argc, char* argv[]) {
    if (!displayReachable()) {
        std::fputs(
            "Project1: no display found (DISPLAY is not set); start it from a desktop session, "
            "or under a virtual one with: xvfb-run ./build/default/src/Project1\n",
            stderr);
        return kNoWindowSystem;
    }
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // Prefer X11 wherever an X display is reachable (also through XWayland): the hot keys and the
    // synthesised input need it. (Not on Windows, where Wine hands the X DISPLAY on to its programs.)
    // An empty DISPLAY names no X display: Qt would only warn that it cannot connect to it.
    const char* x11 = std::getenv("DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && x11 != nullptr && *x11 != '\0')
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
    g_qtMessages = qInstallMessageHandler(toStandardError);
    look::chooseScaleRounding();
    const QtMessageHandler previous = qInstallMessageHandler(holdStartMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    showHeldMessages();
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
    const auto Form1 = std::make_unique<TForm1>(native.desktop.get(), native.situation);
    Form1->show();
    return application.exec();
}
