#pragma once
// The back end of a window that has none (tests, a desktop where no real one opens): no hot key is ever
// had, no cursor can be read, no input is sent and nothing waits.
#include "desktop/desktop.h"

namespace desktop {

class NullDesktop final : public Desktop {
public:
    std::uint16_t addGlobalAtom(std::string_view) override { return 0; }
    bool registerHotKey(HotKeyReceiver&, std::int32_t, std::uint32_t, std::uint32_t) override {
        return false;
    }
    void releaseHotKeys(HotKeyReceiver&) override {}
    std::optional<Point> cursorPos() override { return std::nullopt; }
    void setCursorPos(Point) override {}
    void keyDown(std::uint32_t) override {}
    void keyUp(std::uint32_t) override {}
    void mouseDown(MouseButton) override {}
    void mouseUp(MouseButton) override {}
    void sleep(std::chrono::milliseconds) override {}
};

}  // namespace desktop
