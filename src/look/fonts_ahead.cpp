#include "look/fonts_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace look {

FontsReadAhead::FontsReadAhead() {
    try {
        // The configuration set up here becomes fontconfig's current one (taken atomically), which every
        // later lookup uses, Qt's included.
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: fontconfig sets itself up at the first lookup, as it always can.
    }
}

FontsReadAhead::~FontsReadAhead() { wait(); }

void FontsReadAhead::wait() {
    if (m_reader.joinable())
        m_reader.join();
}

}  // namespace look
