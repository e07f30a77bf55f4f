// Text to number in both worlds and the strict integer conversion, from arbitrary bytes.
// - The extended and the exact reading accept the same texts, and reject others with the conversion
//   error naming the text.
// - An accepted text is one the C library reads too, in full, to the same (correctly rounded) value.
// - An accepted text formats in the general format, and that text reads back to the same general format.
// - A strict integer is exactly an optional sign and digits in the 32-bit range, with the C library's value.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "runtime/number.h"

using fuzzing::require;
using runtime::Exact;
using runtime::Extended;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void checkIntegers(const std::string& text) {
    std::optional<std::int32_t> value;
    try {
        value = runtime::textToInt32(text);
    } catch (const runtime::Error& error) {
        require(std::string_view(error.what()) ==
                    std::string_view(("'" + text + "' is not a valid integer value").c_str()),
                "integer error message", error.what());
    }
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    bool digits = i < text.size();
    for (; i < text.size(); ++i)
        digits = digits && text[i] >= '0' && text[i] <= '9';
    if (!digits) {
        require(!value, "an integer text is a sign and digits only", text);
        return;
    }
    errno = 0;
    const long long expected = std::strtoll(text.c_str(), nullptr, 10);
    const bool inRange = errno != ERANGE && expected >= std::numeric_limits<std::int32_t>::min() &&
                         expected <= std::numeric_limits<std::int32_t>::max();
    require(value.has_value() == inRange, "integers in the 32-bit range are accepted, others not", text);
    if (value)
        require(*value == expected, "integer value", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::optional<Extended> extended;
    std::optional<Exact> exact;
    try {
        extended = runtime::textToExtended(text);
    } catch (const runtime::Error& error) {
        require(fuzzing::namesText(error, text), "extended conversion error names the text", error.what());
    }
    try {
        exact = runtime::textToExact(text);
    } catch (const runtime::Error& error) {
        require(fuzzing::namesText(error, text), "exact conversion error names the text", error.what());
    }
    require(extended.has_value() == exact.has_value(), "both worlds accept the same texts", text);
    checkIntegers(text);
    if (!extended)
        return 0;

    // strtold skips leading blanks but not trailing ones, and wants a digit in the mantissa (".", "-.e5"
    // read as zero here): a 0 in front of the point changes no value.
    std::string trimmed = text;
    while (!trimmed.empty() && isBlank(trimmed.back()))
        trimmed.pop_back();
    if (const auto point = trimmed.find('.');
        point != std::string::npos && (point == 0 || trimmed[point - 1] < '0' || trimmed[point - 1] > '9'))
        trimmed.insert(point, 1, '0');
    char* end = nullptr;
    const long double expected = std::strtold(trimmed.c_str(), &end);
    require(end == trimmed.c_str() + trimmed.size(), "an accepted text is a C number text in full", text);
    require(*extended == expected, "the extended value is the nearest one", text);

    const std::string exactText = runtime::formatGeneral(*exact);
    require(runtime::formatGeneral(runtime::textToExact(exactText)) == exactText,
            "exact general format reads back to itself", exactText);
    const std::string extendedText = runtime::formatGeneral(*extended);
    require(runtime::formatGeneral(runtime::textToExtended(extendedText)) == extendedText,
            "extended general format reads back to itself", extendedText);
    return 0;
}
