#include "look/fonts_ahead.h"

namespace look {

// Windows keeps its fonts in the system: there is nothing to read ahead.
FontsReadAhead::FontsReadAhead() = default;

FontsReadAhead::~FontsReadAhead() = default;

void FontsReadAhead::wait() {}

}  // namespace look
