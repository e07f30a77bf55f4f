// A small Windows program over the win32 desktop back end, built by the cross-compilation test: it shows
// that the back end and its interface compile and link without Qt. Run on Windows (or Wine) it goes
// through the calls once: an atom, PageUp registered, a short wait, the registration released.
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
    if (!native.desktop->registerHotKey(printer, atom, 0, desktop::kVkPrior))
        std::puts("PageUp is held by another program");
    native.desktop->sleep(1);
    native.desktop->releaseHotKeys(printer);
    return 0;
}
