#pragma once
// The clicker's pure part: its 32-bit arithmetic, hot-key table, start checks, captions, messages, the
// colour hints and the renewal delays. Texts are UTF-8.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/desktop.h"

namespace clicker {

// The counters are 32-bit and wrap on overflow without any check; the sums and products go through
// unsigned arithmetic, where wrapping is defined.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrappingMultiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The five hot keys in the order they are registered; the index is that of HotKeyIds.
inline constexpr std::array<std::uint32_t, 5> kHotKeys = {
    desktop::kVkPrior, desktop::kVkNext, desktop::kVkInsert, desktop::kVkDelete, desktop::kVkHome};
inline constexpr int kCaptureCraftAllKey = 0;  // PageUp
inline constexpr int kCaptureBagSlotKey = 1;   // PageDown
inline constexpr int kStartKey = 2;            // Insert
inline constexpr int kStopKey = 3;             // Delete; Home (4) is registered and does nothing

// The keys as the page's usage text names them, in the same order.
inline constexpr std::array<std::string_view, 5> kHotKeyNames = {
    desktop::keyName(kHotKeys[0]), desktop::keyName(kHotKeys[1]), desktop::keyName(kHotKeys[2]),
    desktop::keyName(kHotKeys[3]), desktop::keyName(kHotKeys[4])};

// The page's note on the hot keys another program holds, naming each of them; empty when every key was
// had. registered[i] tells whether kHotKeys[i] was had.
std::string heldKeysNote(const std::array<bool, 5>& registered);

// The page's note on the hot keys that could not be registered for another reason than another program
// holding them (the system's error code given), naming each of them; empty when there are none.
// failed[i] tells whether kHotKeys[i] failed so.
std::string failedKeysNote(const std::array<bool, 5>& failed, std::int64_t code);

// The page's note on the hot keys that no key of the keyboard gives (its layout lacks them), naming each
// of them; empty when there are none. missing[i] tells whether kHotKeys[i] is missing so.
std::string missingKeysNote(const std::array<bool, 5>& missing);

// The page's note on the hot keys that were pressed while another program held the whole keyboard (a
// menu, a full-screen game), so that they did nothing, naming each of them; empty when there are none.
std::string blockedKeysNote(const std::array<bool, 5>& blocked);

// The page's note when the foreground window, at a start or a renewal, belongs to a process of higher
// integrity than ours (a game run as administrator): Windows drops the clicks and keys sent to it.
inline constexpr std::string_view kElevatedGameNote =
    "注意：游戏以管理员身份运行，本程序也要以管理员身份运行。";

// The page's note when the system refused the synthesised keys or clicks (its error code given; 0:
// none was given).
std::string inputRefusedNote(std::int64_t code);

// The page's notes when the cycle's input was not sent because it would have reached this window: key 1
// while this window had the keyboard focus and no window of the game lay under the craft-all position to
// give it to; a click where this window lay over the captured position.
inline constexpr std::string_view kKeyNotSentNote =
    "注意：键1没有发给游戏：焦点在本窗口，而【全部制造】坐标处不是游戏窗口。";
inline constexpr std::string_view kClickNotSentNote =
    "注意：本窗口挡住了点击坐标，那次点击没有发出；请把本窗口移开。";

// The page's note under a Wayland session, where the program runs through XWayland: the X server sees
// keys only while one of its windows (the game under Wine, this window) is in front, so the hot keys,
// Delete included, work only then; a synthesised key goes to the X window with the focus, so key 1 is
// lost while a Wayland window is in front, though the clicks still reach the game under the pointer;
// and the pointer the compositor draws does not follow the synthesised moves.
inline constexpr std::string_view kXWaylandNote =
    "Wayland：热键(含Delete)只在游戏或本窗口在前台时有效；否则键1丢失而点击照常；指针看似不动。";

// The game's shortcut key that holds the crafting tool.
inline constexpr std::uint32_t kToolKey = desktop::kVk1;
// The wait after pressing it, before the craft-all click (and, at a renewal, again before the click).
inline constexpr std::int32_t kWaitMilliseconds = 1000;

// What the window's ClickerState holds: the wording of the elapsed display; zero until the first start,
// stop or show of the page.
enum class ElapsedWording : std::int32_t { NotYetSet = 0, Crafting = 1, Idle = 2 };

// What a start finds missing first: the tool count, then the per-tool time, then any position.
enum class MissingInput { None, ToolCount, ToolTime, Positions };
struct StartInputs {
    std::string_view toolTime;   // Edit39
    std::string_view toolCount;  // Edit40
    std::string_view craftAllX, craftAllY, bagSlotX, bagSlotY;
};
MissingInput firstMissing(const StartInputs& inputs);
std::string_view missingInputMessage(MissingInput missing);

enum class Target { CraftAll, BagSlot };
// The capture label's caption with the captured position: its instruction, a line feed, the
// coordinates title and x "." y.
std::string captureCaption(Target target, desktop::Point position);

// The elapsed display in that wording, or nothing before any wording is chosen.
std::optional<std::string> elapsedCaption(ElapsedWording wording, std::int32_t elapsedTicks);

// The renewal delay: 700 to 900 ms, one draw of Random(201).
std::int32_t renewalDelay();

}  // namespace clicker
