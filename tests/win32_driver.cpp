// A small Windows program over the win32 desktop back end as Project1 opens it (openNativeDesktop), without
// Qt. Run under Wine by the cross build's tests, it goes through the calls once: an atom, PageUp
// registered, a short wait, the registration released; it fails when the back end cannot be opened or the
// hot key cannot be registered.
#include <cstdio>

#include "desktop/native.h"

namespace {

struct Printer : desktop::HotKeyReceiver {
    desktop::Desktop* desktop = nullptr;
    void hotKey(std::int32_t id) noexcept override {
        const std::optional<desktop::Point> cursor = desktop->cursorPos();
        std::printf("hot key %d at %d,%d\n", static_cast<int>(id), cursor ? cursor->x : 0,
                    cursor ? cursor->y : 0);
    }
};

}  // namespace

int main() {
    desktop::NativeDesktop native = desktop::openNativeDesktop();
    if (!native.desktop)
        return 1;
    Printer printer;
    printer.desktop = native.desktop.get();
    const std::uint16_t atom = native.desktop->addGlobalAtom("0");
    if (atom == 0 || !native.desktop->registerHotKey(printer, atom, 0, desktop::kVkPrior)) {
        std::puts("FAIL: PageUp could not be registered as a hot key");
        return 1;
    }
    native.desktop->sleep(std::chrono::milliseconds(1));
    native.desktop->releaseHotKeys(printer);
    std::puts("PASS: the back end opened, PageUp registered and released");
    return 0;
}
