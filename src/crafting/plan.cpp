#include "crafting/plan.h"

#include <cstdint>

#include "runtime/errors.h"

namespace crafting {

namespace {

// The plan computes in the x87 extended format, but the unit's precision and rounding control are
// process state: a library, a driver or Windows itself (for a new thread) may leave them at a 53-bit
// significand. The computation sets a 64-bit significand and rounding to nearest for its own duration
// and gives the caller's setting back afterwards.
class ExtendedPrecision {
public:
#if defined(__i386__) || defined(__x86_64__)
    ExtendedPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(m_saved) : : "memory");
        // Precision control (bits 8-9) 11: 64-bit significand; rounding control (bits 10-11) 00: nearest.
        const std::uint16_t wanted = static_cast<std::uint16_t>((m_saved & ~0x0F00u) | 0x0300u);
        if (wanted != m_saved)
            __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
    }
    ~ExtendedPrecision() { __asm__ volatile("fldcw %0" : : "m"(m_saved) : "memory"); }

private:
    std::uint16_t m_saved = 0;
#else
    ExtendedPrecision() = default;
#endif
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;
};

using runtime::checked;
using runtime::divide;
using runtime::formatGeneral;
using runtime::heldAsDouble;
using runtime::textToExtended;
using runtime::truncToInt64;

constexpr Extended kStack = 200;
constexpr Extended kSilverPerGold = 100;
constexpr Extended kJadeMarkup = 0.02L;
constexpr Extended kJadeFactor = 1.02L;

// A value whose general format shows a point becomes its whole part plus one: rounding up for a
// positive count in fixed notation, while whole numbers and point-free exponent forms stay.
Extended pointRoundUp(Extended value) {
    if (formatGeneral(value).find('.') == std::string::npos)
        return value;
    return heldAsDouble(static_cast<Extended>(truncToInt64(value)) + 1);
}

struct StacksAndUnits {
    Extended stacks = 0;
    Extended units = 0;
};

StacksAndUnits inStacks(Extended units) {
    const Extended perStack = divide(units, kStack);
    const std::int64_t wholeStacks = truncToInt64(perStack);
    if (wholeStacks == 0)
        return {0, units};
    // The whole stacks are held as a double (beyond 2^53 they lose their last digits); the units left
    // over come from the exact whole part.
    const auto exactStacks = static_cast<Extended>(wholeStacks);
    return {heldAsDouble(exactStacks), heldAsDouble(checked(checked(perStack - exactStacks) * kStack))};
}

}  // namespace

bool asksProficiencyPerItem(const Inputs& inputs) { return inputs.proficiencyPerItem == "0"; }

Plan computePlan(const Inputs& inputs) {
    const ExtendedPrecision precision;
    const Extended e1 = textToExtended(inputs.totalProficiency);
    const Extended e2 = textToExtended(inputs.doneProficiency);
    const Extended e10 = textToExtended(inputs.proficiencyPerItem);
    const Extended e3 = textToExtended(inputs.material1PerItem);
    const Extended e5 = textToExtended(inputs.material1Price);
    const Extended e4 = textToExtended(inputs.material2PerItem);
    const Extended e6 = textToExtended(inputs.material2Price);
    const Extended e7 = textToExtended(inputs.npcPrice);
    const Extended e8 = textToExtended(inputs.goldPerJadeHand);

    Plan plan;
    plan.remainingProficiency = checked(e1 - e2);
    plan.items = pointRoundUp(heldAsDouble(divide(plan.remainingProficiency, e10)));
    const Extended n = plan.items;

    plan.material1Cost = heldAsDouble(divide(checked(checked(e3 * n) * e5), kSilverPerGold));
    plan.material2Cost = heldAsDouble(divide(checked(checked(e4 * n) * e6), kSilverPerGold));
    plan.npcIncome = heldAsDouble(divide(checked(e7 * n), kSilverPerGold));
    plan.goldTotal = heldAsDouble(checked(checked(plan.material1Cost + plan.material2Cost) - plan.npcIncome));
    const Extended g = plan.goldTotal;

    const Extended goldPerHandWithMarkup = heldAsDouble(checked(e8 + checked(e8 * kJadeMarkup)));
    if (goldPerHandWithMarkup != 0)
        plan.jadeHandsWorth =
            heldAsDouble(static_cast<Extended>(truncToInt64(divide(g, goldPerHandWithMarkup))));
    if (e8 != 0)
        plan.jadeHandsNeeded = pointRoundUp(heldAsDouble(checked(divide(g, e8) * kJadeFactor)));

    const StacksAndUnits material1 = inStacks(heldAsDouble(checked(e3 * n)));
    const StacksAndUnits material2 = inStacks(heldAsDouble(checked(e4 * n)));
    plan.material1Stacks = material1.stacks;
    plan.material1Units = material1.units;
    plan.material2Stacks = material2.stacks;
    plan.material2Units = material2.units;
    return plan;
}

std::string goldTotalText(const Plan& plan) { return formatGeneral(plan.goldTotal); }

trade::Figures splitGoldTotal(std::string_view goldText) {
    return trade::split(runtime::textToExact(goldText) * trade::kCopperPerGold);
}

std::string resultText(const Plan& plan, const trade::Figures& total) {
    const auto f = [](Extended value) { return formatGeneral(value); };
    const auto figure = [](std::int64_t value) { return trade::figureText(value); };
    std::string text;
    text += ">>>单击复制分享<<<\n";
    text += "所需制作装备总数:\n";
    text += f(plan.items) + "(件)\n";
    text += "材料⑴总价:\n";
    text += f(plan.material1Cost) + "(金)\n";
    text += "材料⑴数量:\n";
    text += ">>>" + f(plan.material1Stacks) + "(组)" + f(plan.material1Units) + "(个)<<<\n";
    text += "材料⑵总价:\n";
    text += f(plan.material2Cost) + "(金)\n";
    text += "材料⑵数量:\n";
    text += ">>>" + f(plan.material2Stacks) + "(组)" + f(plan.material2Units) + "(个)<<<\n";
    text += "总共技能耗金:\n";
    text += figure(total.brick) + "(砖)" + figure(total.gold) + "(金)" + figure(total.silver) + "(银)" +
            figure(total.copper) + "(铜)\n";
    text += "可兑换为仙玉:" + f(plan.jadeHandsWorth) + "(手)\n";
    text += "所需仙玉换金:" + f(plan.jadeHandsNeeded) + "(手)";
    return text;
}

std::string remainingProficiencyLine(const Plan& plan) {
    return "完成熟练度:" + formatGeneral(plan.remainingProficiency);
}

}  // namespace crafting
