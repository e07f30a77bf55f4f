#pragma once
// The run-time errors a handler can raise. Each carries the exact message the error box shows.
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), m_message(message) {}

    // The whole message. what() ends at the first NUL, and a pasted text quoted in the message may hold one.
    const std::string& message() const noexcept { return m_message; }

private:
    std::string m_message;
};

// "'<text>' is not a valid floating point value"
[[noreturn]] void throwInvalidFloat(std::string_view text);
// "'<text>' is not a valid integer value"
[[noreturn]] void throwInvalidInteger(std::string_view text);
// "Invalid floating point operation": a whole part outside the signed 64-bit range, 0 / 0.
[[noreturn]] void throwInvalidOperation();
// "Floating point division by zero"
[[noreturn]] void throwDivisionByZero();
// "Floating point overflow": an extended result beyond the extended (or double) range.
[[noreturn]] void throwOverflow();

inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kDivisionByZero = "Floating point division by zero";
inline constexpr std::string_view kOverflow = "Floating point overflow";

}  // namespace runtime
