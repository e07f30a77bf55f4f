#pragma once
// What the x11 back end and the X input tools (tools/) share: the keysyms they use, by value and by name,
// and ownership of the replies and events that xcb hands out to be freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace desktop::x11 {

// A reply or event of xcb, freed with free() when it goes.
struct FreeDeleter {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// Keysyms (values of the X protocol's keysym table) of the keys the program and its tools name.
namespace keysym {
inline constexpr std::uint32_t kBackSpace = 0xff08;
inline constexpr std::uint32_t kTab = 0xff09;
inline constexpr std::uint32_t kReturn = 0xff0d;
inline constexpr std::uint32_t kScrollLock = 0xff14;
inline constexpr std::uint32_t kEscape = 0xff1b;
inline constexpr std::uint32_t kHome = 0xff50;
inline constexpr std::uint32_t kLeft = 0xff51;
inline constexpr std::uint32_t kUp = 0xff52;
inline constexpr std::uint32_t kRight = 0xff53;
inline constexpr std::uint32_t kDown = 0xff54;
inline constexpr std::uint32_t kPrior = 0xff55;
inline constexpr std::uint32_t kNext = 0xff56;
inline constexpr std::uint32_t kEnd = 0xff57;
inline constexpr std::uint32_t kInsert = 0xff63;
inline constexpr std::uint32_t kNumLock = 0xff7f;
inline constexpr std::uint32_t kKpHome = 0xff95;
inline constexpr std::uint32_t kKpPrior = 0xff9a;
inline constexpr std::uint32_t kKpNext = 0xff9b;
inline constexpr std::uint32_t kKpInsert = 0xff9e;
inline constexpr std::uint32_t kKpDelete = 0xff9f;
inline constexpr std::uint32_t kShiftL = 0xffe1;
inline constexpr std::uint32_t kShiftR = 0xffe2;
inline constexpr std::uint32_t kControlL = 0xffe3;
inline constexpr std::uint32_t kControlR = 0xffe4;
inline constexpr std::uint32_t kCapsLock = 0xffe5;
inline constexpr std::uint32_t kAltL = 0xffe9;
inline constexpr std::uint32_t kAltR = 0xffea;
inline constexpr std::uint32_t kSuperL = 0xffeb;
inline constexpr std::uint32_t kDelete = 0xffff;
inline constexpr std::uint32_t kSpace = 0x0020;
inline constexpr std::uint32_t kDigit1 = 0x0031;
}  // namespace keysym

struct KeysymName {
    std::uint32_t keysym;
    const char* name;
};
inline constexpr KeysymName kKeysymNames[] = {
    {keysym::kBackSpace, "BackSpace"},
    {keysym::kTab, "Tab"},
    {keysym::kReturn, "Return"},
    {keysym::kEscape, "Escape"},
    {keysym::kHome, "Home"},
    {keysym::kLeft, "Left"},
    {keysym::kUp, "Up"},
    {keysym::kRight, "Right"},
    {keysym::kDown, "Down"},
    {keysym::kPrior, "Prior"},
    {keysym::kNext, "Next"},
    {keysym::kEnd, "End"},
    {keysym::kInsert, "Insert"},
    {keysym::kNumLock, "Num_Lock"},
    {keysym::kScrollLock, "Scroll_Lock"},
    {keysym::kDelete, "Delete"},
    {keysym::kKpHome, "KP_Home"},
    {keysym::kKpPrior, "KP_Prior"},
    {keysym::kKpNext, "KP_Next"},
    {keysym::kKpInsert, "KP_Insert"},
    {keysym::kKpDelete, "KP_Delete"},
    {keysym::kShiftL, "Shift_L"},
    {keysym::kShiftR, "Shift_R"},
    {keysym::kControlL, "Control_L"},
    {keysym::kControlR, "Control_R"},
    {keysym::kAltL, "Alt_L"},
    {keysym::kAltR, "Alt_R"},
    {keysym::kSuperL, "Super_L"},
    {keysym::kCapsLock, "Caps_Lock"},
    {keysym::kSpace, "space"},
};

// The table's name, a printable ASCII keysym's character, or the hexadecimal value.
inline std::string keysymName(std::uint32_t keysym) {
    for (const KeysymName& entry : kKeysymNames)
        if (entry.keysym == keysym)
            return entry.name;
    if (keysym > 0x20 && keysym < 0x7f)
        return std::string(1, static_cast<char>(keysym));
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", static_cast<unsigned>(keysym));
    return hex;
}

// The inverse: a name as keysymName gives it, a single printable character, or 0x followed by hex.
inline std::optional<std::uint32_t> keysymOf(std::string_view name) {
    for (const KeysymName& entry : kKeysymNames)
        if (name == entry.name)
            return entry.keysym;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f)
        return static_cast<std::uint32_t>(name[0]);
    if (name.size() > 2 && name.substr(0, 2) == "0x") {
        const std::string digits(name.substr(2));
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        if (end != nullptr && *end == '\0' && value <= 0x1fffffff)
            return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
}

}  // namespace desktop::x11
