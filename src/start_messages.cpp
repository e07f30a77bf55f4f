#include "start_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace start_messages {

void toStandardError() {
    if (!qEnvironmentVariableIsSet("QT_FORCE_STDERR_LOGGING"))
        qputenv("QT_FORCE_STDERR_LOGGING", "1");
    // Qt's default, stated here because the program's messages are read in it.
    qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
}

bool displayReachable(const char* program) {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0'))
        return true;
    // The program as it was started: /usr/bin's Project1 from the PATH, or a build's by its path.
    std::fprintf(stderr,
                 "Project1: no display found (DISPLAY is not set); start it from a desktop session, "
                 "or under a virtual one with: xvfb-run %s\n",
                 program != nullptr && *program != '\0' ? program : "Project1");
    return false;
#else
    (void)program;
    return true;
#endif
}

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category, text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_shown = nullptr;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.category ? context.category : "", text.toStdString()});
        return;
    }
    std::string reason;
    for (const HeldMessage& message : g_held)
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
    // Qt aborts when a fatal message's handler returns, and the QApplication is half made: std::exit
    // would run the destructors of Qt's global state from inside its constructor. The line is out; end
    // here with the status that tells a failed start.
    std::_Exit(kNoWindowSystem);
}

}  // namespace

void holdWhileOpening() { g_shown = qInstallMessageHandler(hold); }

void showHeld() {
    qInstallMessageHandler(g_shown);
    for (const HeldMessage& message : g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, QString::fromStdString(message.text));
    }
    g_held.clear();
}

}  // namespace start_messages
