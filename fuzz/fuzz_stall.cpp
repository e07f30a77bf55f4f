// The stall page's arithmetic from arbitrary texts in its eight price boxes, in the order the page runs
// it: normalise, sale after tax, purchase with fee, profit.
// - Normalising gives a text in normal form (normalising it again changes nothing, no sign), or the
//   conversion error naming the text.
// - Every step either yields its figures or raises a documented error: the conversion error naming the
//   first price box (brick to copper) whose text is no number, or "Invalid floating point operation"
//   for a brick figure past the 64-bit range. Never an error about a text the page wrote itself.
// - Where the stored values are exact (below 10^15 copper), the proceeds are the whole copper of 95 %
//   of the price, the cost that of 101 % (one more copper on a copper-only price), the profit their
//   difference.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "trade/currency.h"
#include "trade/stall.h"

using fuzzing::require;
using runtime::BigInt;
using runtime::Exact;
using trade::AmountTexts;

namespace {

const Exact kExactLimit(BigInt(1'000'000'000'000'000));  // 10^15: the stored form is exact below

std::optional<Exact> exactOf(const std::string& text) {
    try {
        return runtime::textToExact(text);
    } catch (const runtime::Error&) {
        return std::nullopt;
    }
}

Exact magnitude(const Exact& value) { return value < 0 ? Exact(-value) : value; }

Exact whole(const Exact& value) {
    return Exact(BigInt(boost::multiprecision::numerator(value) / boost::multiprecision::denominator(value)));
}

// A box keeps a pasted text that is no number; any other text is rewritten in normal form.
std::string normalisedBox(const std::string& pasted) {
    try {
        const std::string text = trade::normalisedPriceText(pasted);
        require(trade::normalisedPriceText(text) == text, "normal form is stable", text);
        require(!text.empty() && text[0] != '-', "normal form has no sign", text);
        return text;
    } catch (const runtime::Error& error) {
        require(fuzzing::namesText(error, pasted), "normalising names the text", error.what());
        return pasted;
    }
}

AmountTexts rowFrom(FuzzedDataProvider& input) {
    AmountTexts row;
    for (std::string* box : {&row.brick, &row.gold, &row.silver, &row.copper})
        *box = normalisedBox(input.ConsumeRandomLengthString(40));
    return row;
}

// The copper value of a row and, when a box is no number, the first such box.
struct Composed {
    std::optional<Exact> value;
    std::string firstBad;
};

Composed composed(const AmountTexts& row) {
    std::array<Exact, 4> figures;
    const std::array<const std::string*, 4> boxes = {&row.brick, &row.gold, &row.silver, &row.copper};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto value = exactOf(*boxes[i]);
        if (!value)
            return {std::nullopt, *boxes[i]};
        figures[i] = *value;
    }
    return {trade::compose(figures[0], figures[1], figures[2], figures[3]), {}};
}

void requireStepError(const runtime::Error& error, const Composed& price) {
    if (!price.value)
        require(fuzzing::namesText(error, price.firstBad), "the first bad box is named", error.what());
    else
        require(error.what() == runtime::kInvalidOperation, "only a brick figure past the range fails",
                error.what());
}

void requireFigures(const AmountTexts& figures, bool copperMayReach100) {
    for (const std::string* text : {&figures.gold, &figures.silver, &figures.copper}) {
        const auto value = exactOf(*text);
        require(value && *value == whole(*value), "figures are whole numbers", *text);
        const int limit = text == &figures.copper && copperMayReach100 ? 100 : 99;
        require(magnitude(*value) <= limit, "gold, silver and copper within 99", *text);
    }
}

// The sale row; the stored proceeds, or nothing when the row stops with an error.
std::optional<std::string> sale(const AmountTexts& price) {
    const Composed value = composed(price);
    AmountTexts proceeds;
    if (trade::isOneCopperSale(price)) {
        proceeds = trade::oneCopperProceeds();
    } else {
        std::string stored;
        try {
            stored = trade::afterStallTax(price);
            proceeds = trade::figuresOf(stored);
        } catch (const runtime::Error& error) {
            requireStepError(error, value);
            return std::nullopt;
        }
        require(value.value.has_value(), "a row with a box that is no number fails");
        requireFigures(proceeds, false);
        const Exact taxed = *value.value * Exact(95, 100);
        if (exactOf(stored) == taxed && whole(taxed) < kExactLimit)
            require(trade::wholeCopper(proceeds) == runtime::formatGeneral(whole(taxed)),
                    "proceeds are exact", stored);
    }
    return trade::wholeCopper(proceeds);
}

std::optional<std::string> purchase(const AmountTexts& price) {
    const Composed value = composed(price);
    std::string stored;
    AmountTexts cost;
    try {
        stored = trade::withPurchaseFee(price);
        cost = trade::costFigures(stored, price);
    } catch (const runtime::Error& error) {
        requireStepError(error, value);
        return std::nullopt;
    }
    require(value.value.has_value(), "a row with a box that is no number fails");
    requireFigures(cost, true);
    const Exact withFee = *value.value * Exact(101, 100);
    if (exactOf(stored) == withFee && whole(withFee) < kExactLimit) {
        Exact expected = whole(withFee);
        const bool copperOnly = price.brick == "0" && price.gold == "0" && price.silver == "0";
        if (copperOnly && trade::split(withFee).copper > 0)
            expected += 1;
        require(trade::wholeCopper(cost) == runtime::formatGeneral(expected), "cost is exact", stored);
    }
    return trade::wholeCopper(cost);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const AmountTexts salePrice = rowFrom(input);
    const AmountTexts buyingPrice = rowFrom(input);
    const auto proceeds = sale(salePrice);
    const auto cost = purchase(buyingPrice);
    if (!proceeds || !cost || !trade::hasBothSides(*proceeds, *cost))
        return 0;

    const std::string profit = trade::profit(*proceeds, *cost);
    AmountTexts figures;
    try {
        figures = trade::figuresOf(profit);
    } catch (const runtime::Error& error) {
        require(error.what() == runtime::kInvalidOperation, "the profit fails only past the brick range",
                error.what());
        return 0;
    }
    requireFigures(figures, false);
    const Exact difference = *exactOf(*proceeds) - *exactOf(*cost);
    if (magnitude(difference) < kExactLimit) {
        require(profit == runtime::formatGeneral(difference), "profit is exact", profit);
        require(trade::wholeCopper(figures) == profit, "profit figures add up", profit);
    }
    return 0;
}
