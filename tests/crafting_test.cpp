#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "crafting/plan.h"
#include "runtime/errors.h"

namespace {

using crafting::Inputs;

// The page's default texts.
Inputs defaults() {
    Inputs inputs;
    inputs.totalProficiency = "40000";
    inputs.doneProficiency = "0";
    inputs.proficiencyPerItem = "66";
    inputs.material1PerItem = "20";
    inputs.material2PerItem = "8";
    inputs.material1Price = "8.2";
    inputs.material2Price = "10.9";
    inputs.npcPrice = "0";
    inputs.goldPerJadeHand = "40.5";
    return inputs;
}

using Edits = std::vector<std::pair<std::string Inputs::*, std::string>>;

Inputs defaultsWith(const Edits& edits) {
    Inputs inputs = defaults();
    for (const auto& [box, text] : edits)
        inputs.*box = text;
    return inputs;
}

struct Outcome {
    std::string result;
    std::string remainingLine;
};

// What a click on the start button produces: the result text and the remaining-proficiency line.
Outcome run(const Inputs& inputs) {
    const crafting::Plan plan = crafting::computePlan(inputs);
    const trade::Figures total = crafting::splitGoldTotal(crafting::goldTotalText(plan));
    return {crafting::resultText(plan, total), crafting::remainingProficiencyLine(plan)};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

std::string errorOf(const Inputs& inputs) {
    try {
        run(inputs);
    } catch (const runtime::Error& error) {
        return error.what();
    }
    return "";
}

std::string invalidFloat(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

TEST(CraftingPlan, DefaultsGiveTheWholeResultText) {
    const Outcome outcome = run(defaults());
    EXPECT_EQ(outcome.result,
              ">>>单击复制分享<<<\n"
              "所需制作装备总数:\n"
              "607(件)\n"
              "材料⑴总价:\n"
              "995.48(金)\n"
              "材料⑴数量:\n"
              ">>>60(组)140(个)<<<\n"
              "材料⑵总价:\n"
              "529.304(金)\n"
              "材料⑵数量:\n"
              ">>>24(组)56(个)<<<\n"
              "总共技能耗金:\n"
              "15(砖)24(金)78(银)40(铜)\n"
              "可兑换为仙玉:36(手)\n"
              "所需仙玉换金:39(手)");
    EXPECT_EQ(outcome.remainingLine, "完成熟练度:40000");
    EXPECT_EQ(crafting::goldTotalText(crafting::computePlan(defaults())), "1524.784");
}

struct ScenarioRow {
    const char* name;
    Edits edits;
    std::map<int, std::string> expectedLines;  // 1-based line number -> text
    std::string remainingLine;                 // empty: not checked
};

#if defined(__i386__) || defined(__x86_64__)
std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void setX87ControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }

// A caller (a library, a driver, Windows for a new thread) may leave the x87 unit at a 53-bit significand
// or another rounding: the plan still computes in extended precision, and the caller gets its own setting
// back. Computed at 53 bits, the units left after whole stacks of the defaults read 140.000000000001 and
// 56.0000000000002.
TEST(CraftingPlan, ComputesInExtendedWhateverPrecisionTheCallerLeftAndRestoresIt) {
    const std::uint16_t own = x87ControlWord();
    const std::vector<std::pair<const char*, std::uint16_t>> settings = {
        {"53-bit significand", static_cast<std::uint16_t>((own & ~0x0F00u) | 0x0200u)},
        {"24-bit significand", static_cast<std::uint16_t>(own & ~0x0F00u)},
        {"rounding toward zero", static_cast<std::uint16_t>(own | 0x0C00u)},
    };
    const Outcome expectedDefaults = run(defaults());
    const Outcome expectedMerchant = run(defaultsWith({{&Inputs::npcPrice, "50"}}));
    for (const auto& [name, word] : settings) {
        SCOPED_TRACE(name);
        setX87ControlWord(word);
        const crafting::Plan plan = crafting::computePlan(defaults());
        const crafting::Plan merchant = crafting::computePlan(defaultsWith({{&Inputs::npcPrice, "50"}}));
        const std::uint16_t after = x87ControlWord();
        setX87ControlWord(own);
        EXPECT_EQ(after, word);
        EXPECT_EQ(crafting::resultText(plan, crafting::splitGoldTotal(crafting::goldTotalText(plan))),
                  expectedDefaults.result);
        EXPECT_EQ(crafting::resultText(merchant, crafting::splitGoldTotal(crafting::goldTotalText(merchant))),
                  expectedMerchant.result);
    }
}
#endif

TEST(CraftingPlan, Scenarios) {
    const std::vector<ScenarioRow> rows = {
        {"items sold to the merchant",
         {{&Inputs::npcPrice, "50"}},
         {{13, "12(砖)21(金)28(银)40(铜)"}, {14, "可兑换为仙玉:29(手)"}, {15, "所需仙玉换金:31(手)"}},
         ""},
        {"sale above the material cost makes every money figure negative",
         {{&Inputs::npcPrice, "500"}},
         {{13, "-15(砖)-10(金)-21(银)-60(铜)"}, {14, "可兑换为仙玉:-36(手)"}, {15, "所需仙玉换金:-37(手)"}},
         ""},
        {"exact division is not rounded up",
         {{&Inputs::totalProficiency, "660"}},
         {{3, "10(件)"},
          {7, ">>>1(组)0(个)<<<"},
          {11, ">>>0(组)80(个)<<<"},
          {13, "0(砖)25(金)12(银)0(铜)"},
          {14, "可兑换为仙玉:0(手)"},
          {15, "所需仙玉换金:1(手)"}},
         "完成熟练度:660"},
        {"more done than the total rounds the count up to zero",
         {{&Inputs::totalProficiency, "100"}, {&Inputs::doneProficiency, "200"}},
         {{3, "0(件)"},
          {5, "0(金)"},
          {7, ">>>0(组)0(个)<<<"},
          {9, "0(金)"},
          {11, ">>>0(组)0(个)<<<"},
          {13, "0(砖)0(金)0(银)0(铜)"},
          {14, "可兑换为仙玉:0(手)"},
          {15, "所需仙玉换金:0(手)"}},
         "完成熟练度:-100"},
        {"a negative count of whole stacks splits into negative stacks",
         {{&Inputs::totalProficiency, "0"},
          {&Inputs::doneProficiency, "6000"},
          {&Inputs::proficiencyPerItem, "1"}},
         {{3, "-6000(件)"}, {7, ">>>-600(组)0(个)<<<"}, {11, ">>>-240(组)0(个)<<<"}},
         "完成熟练度:-6000"},
        {"a negative count beyond a stack keeps a negative rest of units",
         {{&Inputs::totalProficiency, "0"},
          {&Inputs::doneProficiency, "6001"},
          {&Inputs::proficiencyPerItem, "1"}},
         {{3, "-6001(件)"},
          {5, "-9841.64(金)"},
          {7, ">>>-600(组)-20(个)<<<"},
          {11, ">>>-240(组)-8(个)<<<"},
          {13, "-150(砖)-74(金)-51(银)-20(铜)"}},
         ""},
        {"tiny count in exponent form is not rounded up",
         {{&Inputs::totalProficiency, "1"}, {&Inputs::proficiencyPerItem, "200000"}},
         {{3, "5E-6(件)"}, {5, "8.2E-6(金)"}},
         "完成熟练度:1"},
        {"no gold per hand of jade",
         {{&Inputs::goldPerJadeHand, "0"}},
         {{13, "15(砖)24(金)78(银)40(铜)"}, {14, "可兑换为仙玉:0(手)"}, {15, "所需仙玉换金:0(手)"}},
         ""},
        {"whole stacks beyond 2^53 are held as a double, the units left over come from the exact ones",
         {{&Inputs::material1PerItem, "7.06991277681201E15"},
          {&Inputs::material2PerItem, "7.06991277681201E15"}},
         {{7, ">>>2.14571852776244E16(组)112.109375(个)<<<"},
          {11, ">>>2.14571852776244E16(组)112.109375(个)<<<"}},
         ""},
        {"remaining proficiency is neither rounded nor divided",
         {{&Inputs::totalProficiency, "40000.5"}, {&Inputs::doneProficiency, "0.25"}},
         {{3, "607(件)"}},
         "完成熟练度:40000.25"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run(defaultsWith(row.edits));
        const auto resultLines = lines(outcome.result);
        ASSERT_EQ(resultLines.size(), 15u);
        for (const auto& [number, text] : row.expectedLines)
            EXPECT_EQ(resultLines[static_cast<std::size_t>(number - 1)], text) << "line " << number;
        if (!row.remainingLine.empty()) {
            EXPECT_EQ(outcome.remainingLine, row.remainingLine);
        }
    }
}

TEST(CraftingPlan, AsksForProficiencyPerItemOnlyForTheExactTextZero) {
    const std::vector<std::pair<std::string, bool>> rows = {
        {"0", true}, {"0.0", false}, {"00", false}, {" 0", false}, {"", false}, {"66", false},
    };
    for (const auto& [text, asks] : rows) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_EQ(crafting::asksProficiencyPerItem(defaultsWith({{&Inputs::proficiencyPerItem, text}})),
                  asks);
    }
}

TEST(CraftingPlan, ErrorsFollowTheReadingOrderThenTheSteps) {
    const std::vector<std::tuple<const char*, Edits, std::string>> rows = {
        {"total proficiency not a number", {{&Inputs::totalProficiency, "4e"}}, invalidFloat("4e")},
        {"done proficiency read before jade gold",
         {{&Inputs::doneProficiency, "x2"}, {&Inputs::goldPerJadeHand, "x8"}},
         invalidFloat("x2")},
        {"proficiency per item read before material counts",
         {{&Inputs::material1PerItem, "x3"}, {&Inputs::proficiencyPerItem, "x10"}},
         invalidFloat("x10")},
        {"material 1 price read before material 2 count",
         {{&Inputs::material2PerItem, "x4"}, {&Inputs::material1Price, "x5"}},
         invalidFloat("x5")},
        {"material 2 count read before its price",
         {{&Inputs::material2Price, "x6"}, {&Inputs::material2PerItem, "x4"}},
         invalidFloat("x4")},
        {"merchant price read before jade gold",
         {{&Inputs::goldPerJadeHand, "x8"}, {&Inputs::npcPrice, "x7"}},
         invalidFloat("x7")},
        {"empty box", {{&Inputs::goldPerJadeHand, ""}}, invalidFloat("")},
        {"conversion error comes before a division by zero",
         {{&Inputs::proficiencyPerItem, "0.0"}, {&Inputs::goldPerJadeHand, "x8"}},
         invalidFloat("x8")},
        {"zero per item", {{&Inputs::proficiencyPerItem, "0.0"}}, std::string(runtime::kDivisionByZero)},
        {"zero per item and nothing remaining",
         {{&Inputs::proficiencyPerItem, "0.0"},
          {&Inputs::totalProficiency, "5"},
          {&Inputs::doneProficiency, "5"}},
         std::string(runtime::kInvalidOperation)},
        {"item count beyond 64 bits",
         {{&Inputs::totalProficiency, "1e30"}, {&Inputs::proficiencyPerItem, "3"}},
         std::string(runtime::kInvalidOperation)},
        {"item count beyond a double",
         {{&Inputs::totalProficiency, "1e300"}, {&Inputs::proficiencyPerItem, "1e-300"}},
         std::string(runtime::kOverflow)},
    };
    for (const auto& [name, edits, message] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(defaultsWith(edits)), message);
    }
}

TEST(CraftingPlan, GoldTotalSplitsExactlyFromItsText) {
    const std::vector<std::tuple<const char*, const char*, trade::Figures>> rows = {
        {"two copper survive binary rounding", "2242.0002", {22, 42, 0, 2}},
        {"default total", "1524.784", {15, 24, 78, 40}},
        {"negative total", "-1510.216", {-15, -10, -21, -60}},
        {"exponent form", "1.23456789012346E15", {12345678901234, 60, 0, 0}},
    };
    for (const auto& [name, text, figures] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(crafting::splitGoldTotal(text), figures);
    }
    try {
        crafting::splitGoldTotal("1E21");
        ADD_FAILURE() << "a brick figure beyond 64 bits must fail";
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.what(), runtime::kInvalidOperation);
    }
}

}  // namespace
