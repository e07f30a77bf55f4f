#include "look/fonts_ahead.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <system_error>

#include "look/wine_fonts.h"

namespace look {

namespace {

bool listed(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

bool addFont(const char* folder, const char* file) {
    const std::string path = std::string(folder) + '/' + file;
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

// fontconfig's set-up, and Wine's Tahoma among its fonts where no Tahoma is installed: both would
// otherwise be done on the window's thread at its first font.
void readAhead() {
    if (FcInit() != FcTrue || listed("Tahoma"))
        return;
    for (const char* folder : wine_fonts::kFolders) {
        if (addFont(folder, wine_fonts::kTahoma)) {
            addFont(folder, wine_fonts::kTahomaBold);
            return;
        }
    }
}

}  // namespace

FontsReadAhead::FontsReadAhead() {
    try {
        // What is set up here is fontconfig's current configuration (taken atomically), which every later
        // lookup uses, Qt's included.
        m_reader = std::thread(readAhead);
    } catch (const std::system_error&) {
        // No thread to be had: fontconfig sets itself up at the first lookup, as it always can, and the
        // window registers Tahoma itself.
    }
}

FontsReadAhead::~FontsReadAhead() { wait(); }

void FontsReadAhead::wait() {
    if (m_reader.joinable())
        m_reader.join();
}

}  // namespace look
