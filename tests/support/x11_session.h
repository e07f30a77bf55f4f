#pragma once
// A test suite's X11 desktop of its own: a private Xvfb, openbox on it when asked for (and to be had),
// and the suite's QApplication on that display. It sets this test process's DISPLAY to the display and
// Qt's platform to xcb, and clears a Wayland session's variables, so that all the suite opens is there.
#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/virtual_display.h"

namespace support {

// How long a test waits for a window of its own to be exposed. The wait ends as soon as it is; a loaded
// machine can take far longer than Qt's default 5 s to map a window, under a window manager especially.
inline constexpr int kExposedWithinMs = 20000;

class X11Session {
public:
    // False when Xvfb could not be started; openbox that does not start leaves the session unmanaged.
    bool start(bool withManager, const char* programName) {
        if (!m_display.start())
            return false;
        if (withManager) {
            m_manager = std::make_unique<WindowManager>();
            if (!m_manager->start(m_display.name()))
                m_manager.reset();
        }
        setenv("DISPLAY", m_display.name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("WAYLAND_DISPLAY");
        m_name = programName;
        m_argv[0] = m_name.data();
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        return true;
    }
    const std::string& displayName() const { return m_display.name(); }
    bool managed() const { return m_manager != nullptr; }

private:
    // Ended in the reverse order: the application, the manager, the server.
    VirtualDisplay m_display;
    std::unique_ptr<WindowManager> m_manager;
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_application;
};

}  // namespace support
