#pragma once
// The control characters a typed key can be, as the edit boxes hand them to the keystroke filters:
// Ctrl+letter is the letter's place in the alphabet (Ctrl+A 1 … Ctrl+Z 26), as on Windows.
namespace shell {

inline constexpr char16_t kCtrlA = 1;
inline constexpr char16_t kBackspace = 8;  // also Ctrl+H and Ctrl+Backspace
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kEnter = 13;
inline constexpr char16_t kCtrlV = 22;
inline constexpr char16_t kEscape = 27;

}  // namespace shell
