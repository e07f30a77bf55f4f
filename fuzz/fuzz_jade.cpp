// The jade page from arbitrary texts in its five boxes: the normalisers of the gold, silver and hands
// boxes, then the comparison behind btn1.
// - Normalising gives a stable normal form (the gold and silver boxes without a sign, the hands box
//   keeping it), or the conversion error naming the text.
// - The comparison writes its boxes in order (an empty rating or direct rate first gets "0"), and
//   either returns the seven-line result or stops with a documented error: the conversion error naming
//   the first text, in the order rating, gold, silver, hands, joined price, direct rate, that is no
//   number, or "Invalid floating point operation" for a whole part past the 64-bit range.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "jade/comparison.h"
#include "runtime/number.h"

using fuzzing::require;

namespace {

bool readsAsNumber(const std::string& text) {
    try {
        runtime::textToExact(text);
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

// The box keeps a text that is no number; any other becomes its normal form.
std::string normalisedBox(const std::string& pasted, jade::Sign sign) {
    const std::string text = pasted.empty() ? "0" : pasted;
    try {
        const std::string normal = jade::normalisedText(text, sign);
        require(jade::normalisedText(normal, sign) == normal, "normal form is stable", normal);
        if (sign == jade::Sign::Drop)
            require(normal[0] != '-', "gold and silver drop the sign", normal);
        return normal;
    } catch (const runtime::Error& error) {
        require(fuzzing::namesText(error, text), "normalising names the text", error.what());
        return text;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    jade::Inputs boxes;
    boxes.rating = input.ConsumeRandomLengthString(24);
    boxes.gold = normalisedBox(input.ConsumeRandomLengthString(24), jade::Sign::Drop);
    boxes.silver = normalisedBox(input.ConsumeRandomLengthString(24), jade::Sign::Drop);
    boxes.hands = normalisedBox(input.ConsumeRandomLengthString(32), jade::Sign::Keep);
    boxes.bricksPer100Yuan = input.ConsumeRandomLengthString(24);

    std::vector<jade::Box> written;
    std::string result;
    const std::string rating = boxes.rating.empty() ? "0" : boxes.rating;
    const std::string direct = boxes.bricksPer100Yuan.empty() ? "0" : boxes.bricksPer100Yuan;
    const std::string price = jade::priceText(boxes.gold, boxes.silver);
    try {
        result = jade::compare(boxes, [&](jade::Box box, const std::string& text) {
            written.push_back(box);
            if (box == jade::Box::Edit45)
                require(text == price, "the joined price text", text);
            if (box == jade::Box::Edit41 || box == jade::Box::Edit53)
                require(text == "0", "an empty rate box gets \"0\"", text);
        });
    } catch (const runtime::Error& error) {
        const std::vector<const std::string*> order = {&rating,      &boxes.gold, &boxes.silver,
                                                       &boxes.hands, &price,      &direct};
        const auto firstBad = std::find_if(order.begin(), order.end(),
                                           [](const std::string* text) { return !readsAsNumber(*text); });
        // The direct rate is read only after the whole parts of the top-up route, which can fail first.
        const bool arithmetic = error.what() == runtime::kInvalidOperation;
        if (firstBad != order.end() && !(arithmetic && *firstBad == &direct))
            require(fuzzing::namesText(error, **firstBad), "the first bad text is named", error.what());
        else
            require(arithmetic, "an arithmetic error the page documents", error.what());
    }
    require(std::is_sorted(written.begin(), written.end()), "the boxes are written in order");
    require(std::adjacent_find(written.begin(), written.end()) == written.end(), "each box written once");
    if (boxes.rating.empty())
        require(!written.empty() && written.front() == jade::Box::Edit41, "an empty rating gets \"0\" first");
    if (result.empty())
        return 0;
    require(written.back() == jade::Box::Edit50, "every figure box is written before the result");
    const auto lineFeeds = std::count(result.begin(), result.end(), '\n');
    require(lineFeeds == 6 + std::count(boxes.hands.begin(), boxes.hands.end(), '\n'), "seven lines", result);
    require(result.find('\r') == std::string::npos, "line feeds only", result);
    return 0;
}
