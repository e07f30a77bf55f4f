#pragma once
// Shared by the fuzz targets: a failed property aborts with a message (libFuzzer keeps the input that
// did it), and the check that an error is one the window may show for the texts it was given.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/errors.h"

namespace fuzzing {

[[noreturn]] inline void fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "property violated: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds)
        fail(what, detail);
}

inline std::string invalidFloatMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// The conversion error naming the text. The message is a C string: a pasted NUL ends it there.
inline bool namesText(const runtime::Error& error, std::string_view text) {
    return std::string_view(error.what()) == std::string_view(invalidFloatMessage(text).c_str());
}

// The conversion error naming one of the given texts (never a text the computation made up itself),
// or one of the given arithmetic errors.
inline bool isDocumentedError(const runtime::Error& error, std::initializer_list<std::string_view> namedTexts,
                              std::initializer_list<std::string_view> arithmetic) {
    const std::string_view message = error.what();
    for (const std::string_view allowed : arithmetic)
        if (message == allowed)
            return true;
    for (const std::string_view text : namedTexts)
        if (namesText(error, text))
            return true;
    return false;
}

}  // namespace fuzzing
