// The crafting page's computation from arbitrary texts in its nine boxes, as Button1Click runs it.
// Either the request for the proficiency per item (exactly "0" in Edit10), or a plan with its fifteen
// result lines, or one of the documented errors: the conversion error naming the first box, in reading
// order, whose text is no number, or an arithmetic error when every text is a number.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "crafting/plan.h"
#include "fuzz_support.h"

using fuzzing::require;

namespace {

bool readsAsNumber(const std::string& text) {
    try {
        runtime::textToExtended(text);
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    crafting::Inputs boxes;
    // In the order of the page: Edit1, Edit2, Edit10, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8.
    std::string* const fields[] = {
        &boxes.totalProficiency, &boxes.doneProficiency,  &boxes.proficiencyPerItem,
        &boxes.material1PerItem, &boxes.material2PerItem, &boxes.material1Price,
        &boxes.material2Price,   &boxes.npcPrice,         &boxes.goldPerJadeHand};
    for (std::string* field : fields)
        *field = input.ConsumeRandomLengthString(64);

    if (crafting::asksProficiencyPerItem(boxes)) {
        require(boxes.proficiencyPerItem == "0", "the request only for exactly \"0\"");
        return 0;
    }

    // Button1Click reads Edit1, Edit2, Edit10, Edit3, Edit5, Edit4, Edit6, Edit7, Edit8.
    const std::array<const std::string*, 9> readingOrder = {
        &boxes.totalProficiency, &boxes.doneProficiency, &boxes.proficiencyPerItem,
        &boxes.material1PerItem, &boxes.material1Price,  &boxes.material2PerItem,
        &boxes.material2Price,   &boxes.npcPrice,        &boxes.goldPerJadeHand};
    const auto firstBad = std::find_if(readingOrder.begin(), readingOrder.end(),
                                       [](const std::string* text) { return !readsAsNumber(*text); });

    try {
        const crafting::Plan plan = crafting::computePlan(boxes);
        require(firstBad == readingOrder.end(), "a plan only when every box reads as a number");
        const std::string goldText = crafting::goldTotalText(plan);
        const trade::Figures total = crafting::splitGoldTotal(goldText);
        const std::string result = crafting::resultText(plan, total);
        require(std::count(result.begin(), result.end(), '\n') == 14, "fifteen lines", result);
        require(result.find('\r') == std::string::npos, "line feeds only", result);
        require(crafting::remainingProficiencyLine(plan).rfind("完成熟练度:", 0) == 0,
                "remaining proficiency line");
    } catch (const runtime::Error& error) {
        if (firstBad != readingOrder.end()) {
            require(fuzzing::namesText(error, **firstBad), "the first bad box is named", error.what());
            return 0;
        }
        require(fuzzing::isDocumentedError(
                    error, {}, {runtime::kInvalidOperation, runtime::kDivisionByZero, runtime::kOverflow}),
                "an arithmetic error the window documents", error.what());
    }
    return 0;
}
