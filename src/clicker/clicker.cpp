#include "clicker/clicker.h"

#include <algorithm>

#include "runtime/random.h"

namespace clicker {

namespace {
constexpr std::string_view kCraftAllInstruction = "对准【全部制造】按PageUp键";
constexpr std::string_view kCraftAllTitle = "【全部制造】坐标：";
constexpr std::string_view kBagSlotInstruction = "对准【背包任意空格】按PageDown键";
constexpr std::string_view kBagSlotTitle = "【背包任意空格】坐标：";

constexpr std::string_view kCraftingWording = "计时器-已经开始制造时间：";
constexpr std::string_view kIdleWording =
    "未制造>>看来巷主是比较懒<<\n计时器【方便统计消耗\n20耐久工具时间】：";
}  // namespace

MissingInput firstMissing(const StartInputs& inputs) {
    if (inputs.toolCount.empty())
        return MissingInput::ToolCount;
    if (inputs.toolTime.empty())
        return MissingInput::ToolTime;
    if (inputs.craftAllX.empty() || inputs.craftAllY.empty() || inputs.bagSlotX.empty() ||
        inputs.bagSlotY.empty())
        return MissingInput::Positions;
    return MissingInput::None;
}

std::string_view missingInputMessage(MissingInput missing) {
    switch (missing) {
    case MissingInput::ToolCount:
        return "请输入背包内工具总数";
    case MissingInput::ToolTime:
        return "请输入消耗一个20耐久工具的时间";
    case MissingInput::Positions:
        return "请先获取完【全部制造】或【背包任意空格】坐标";
    case MissingInput::None:
        break;
    }
    return {};
}

std::string captureCaption(Target target, desktop::Point position) {
    const bool craftAll = target == Target::CraftAll;
    std::string caption(craftAll ? kCraftAllInstruction : kBagSlotInstruction);
    caption += '\n';
    caption += craftAll ? kCraftAllTitle : kBagSlotTitle;
    caption += std::to_string(position.x) + "." + std::to_string(position.y);
    return caption;
}

std::optional<std::string> elapsedCaption(ElapsedWording wording, std::int32_t elapsedTicks) {
    switch (wording) {
    case ElapsedWording::Crafting:
        return std::string(kCraftingWording) + std::to_string(elapsedTicks);
    case ElapsedWording::Idle:
        return std::string(kIdleWording) + std::to_string(elapsedTicks);
    case ElapsedWording::NotYetSet:
        break;
    }
    return std::nullopt;
}

namespace {

// The names of the keys flagged, joined by the enumeration comma; empty when none is.
std::string keyList(const std::array<bool, 5>& flagged) {
    std::string keys;
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        if (!flagged[i])
            continue;
        if (!keys.empty())
            keys += "、";
        keys += kHotKeyNames[i];
    }
    return keys;
}

}  // namespace

std::string heldKeysNote(const std::array<bool, 5>& registered) {
    std::array<bool, 5> held{};
    for (std::size_t i = 0; i < registered.size(); ++i)
        held[i] = !registered[i];
    const std::string keys = keyList(held);
    if (keys.empty())
        return {};
    if (std::find(registered.begin(), registered.end(), true) == registered.end())
        return "注意：" + keys + "键都被其他程序占用（如另一个本程序），热键全部无效。";
    return "注意：" + keys + "键被其他程序占用，其他热键仍可用。";
}

std::string failedKeysNote(const std::array<bool, 5>& failed, std::int64_t code) {
    const std::string keys = keyList(failed);
    if (keys.empty())
        return {};
    return "注意：" + keys + "键注册失败（系统错误" + std::to_string(code) + "），按了无效。";
}

std::string missingKeysNote(const std::array<bool, 5>& missing) {
    const std::string keys = keyList(missing);
    if (keys.empty())
        return {};
    return "注意：当前键盘布局里没有" + keys + "键，按不了。";
}

std::string blockedKeysNote(const std::array<bool, 5>& blocked) {
    const std::string keys = keyList(blocked);
    if (keys.empty())
        return {};
    return "注意：按" + keys + "键时其他程序（菜单或全屏游戏）独占了键盘，那次按键无效。";
}

std::string inputRefusedNote(std::int64_t code) {
    if (code == 0)
        return "注意：系统拒绝了模拟点击和按键，游戏收不到。";
    return "注意：系统拒绝了模拟点击和按键（错误" + std::to_string(code) + "），游戏收不到。";
}

std::int32_t renewalDelay() { return 700 + runtime::Random(201); }

}  // namespace clicker
