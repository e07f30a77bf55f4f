#pragma once
// fontconfig reads its configuration files and caches the first time a font is looked up (about 8 ms),
// and the window registers Wine's Tahoma where no Tahoma is installed (about 1 ms, look/wine_fonts.h):
// a program would spend both after its connection to the display is made. FontsReadAhead does them on a
// thread of its own meanwhile, on a second core. Where the fonts do not come from fontconfig (Windows)
// it does nothing.
#include <thread>

namespace look {

// Made after the last change to the environment (fontconfig reads its variables) and before the
// QApplication; wait() before the first font is looked up, or fontconfig would be set up a second time
// beside it (harmless, but no time saved).
class FontsReadAhead {
public:
    FontsReadAhead();
    ~FontsReadAhead();
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;

    void wait();

private:
    std::thread m_reader;
};

}  // namespace look
