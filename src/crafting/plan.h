#pragma once
// The crafting cost plan: items to make, materials in stacks and units, their cost, the gold total as
// a currency amount and its worth in hands of jade. Floating point in extended precision, except the
// split of the gold total, which is exact on the total's text.
#include <string>
#include <string_view>

#include "runtime/number.h"
#include "trade/currency.h"

namespace crafting {

using runtime::Extended;

// The texts of the page's boxes.
struct Inputs {
    std::string totalProficiency;    // Edit1
    std::string doneProficiency;     // Edit2
    std::string proficiencyPerItem;  // Edit10
    std::string material1PerItem;    // Edit3
    std::string material2PerItem;    // Edit4
    std::string material1Price;      // Edit5, silver
    std::string material2Price;      // Edit6, silver
    std::string npcPrice;            // Edit7, silver
    std::string goldPerJadeHand;     // Edit8
};

// Shown instead of a plan when the proficiency per item reads exactly "0".
inline constexpr std::string_view kAskProficiencyPerItem = "请输入完成一件\n所增加的熟练度";
bool asksProficiencyPerItem(const Inputs& inputs);

struct Plan {
    Extended items = 0;                 // n, rounded up
    Extended material1Cost = 0;         // C1, gold
    Extended material2Cost = 0;         // C2, gold
    Extended npcIncome = 0;             // S, gold
    Extended goldTotal = 0;             // G
    Extended jadeHandsWorth = 0;        // U
    Extended jadeHandsNeeded = 0;       // V, rounded up
    Extended material1Stacks = 0;       // K1
    Extended material1Units = 0;        // Q1 after whole stacks
    Extended material2Stacks = 0;       // K2
    Extended material2Units = 0;        // Q2 after whole stacks
    Extended remainingProficiency = 0;  // E1 - E2
};

// Reads the texts in the order Edit1, Edit2, Edit10, Edit3, Edit5, Edit4, Edit6, Edit7, Edit8, then
// computes. Raises the run-time errors (conversion, division, truncation) before any result exists.
Plan computePlan(const Inputs& inputs);

// The gold total in the general format; the window keeps it as scratch before splitting it.
std::string goldTotalText(const Plan& plan);

// The gold total, read exactly from its text, as brick, gold, silver and copper. Can raise the
// invalid-operation error when the brick figure leaves the 64-bit range.
trade::Figures splitGoldTotal(std::string_view goldText);

// The fifteen-line result, joined by line feeds.
std::string resultText(const Plan& plan, const trade::Figures& total);

// "完成熟练度:" followed by the remaining proficiency.
std::string remainingProficiencyLine(const Plan& plan);

}  // namespace crafting
