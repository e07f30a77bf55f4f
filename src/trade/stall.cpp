#include "trade/stall.h"

#include "runtime/errors.h"
#include "runtime/number.h"
#include "trade/currency.h"

namespace trade {

namespace {

using runtime::Exact;

// The boxes are read brick first, so that of two texts that are no number the brick's is named (the
// order of function arguments is the compiler's choice, hence one statement each).
Exact composed(const AmountTexts& amount) {
    const Exact brick = runtime::textToExact(amount.brick);
    const Exact gold = runtime::textToExact(amount.gold);
    const Exact silver = runtime::textToExact(amount.silver);
    const Exact copper = runtime::textToExact(amount.copper);
    return compose(brick, gold, silver, copper);
}

AmountTexts textsOf(const Figures& figures) {
    return {figureText(figures.brick), figureText(figures.gold), figureText(figures.silver),
            figureText(figures.copper)};
}

// A stored value from 10^25 copper up has a brick figure of at least 10^19, past the 64-bit range.
// Far enough up, its text would not even read back as a number (beyond the extended range), so the
// split's own error is raised from the exponent of the text before reading it.
bool pastBrickRange(std::string_view storedValue) {
    const auto mark = storedValue.find('E');
    if (mark == std::string_view::npos || mark + 1 >= storedValue.size() || storedValue[mark + 1] == '-')
        return false;
    const std::string_view exponent = storedValue.substr(mark + 1);  // no sign, no leading zeros
    return exponent.size() > 2 || (exponent.size() == 2 && exponent >= "25");
}

// A stored value below 0.0001 copper is written with a negative exponent, and all its figures are 0.
// Far enough down (a tax or fee result of a price near the bottom of the extended range) its text would
// not read back as a number, and the error would name a text the page wrote itself.
bool belowOneCopper(std::string_view storedValue) {
    const auto mark = storedValue.find('E');
    return mark != std::string_view::npos && mark + 1 < storedValue.size() && storedValue[mark + 1] == '-';
}

Figures splitStored(std::string_view storedValue) {
    if (pastBrickRange(storedValue))
        runtime::throwInvalidOperation();
    if (belowOneCopper(storedValue))
        return {};
    return split(runtime::textToExact(storedValue));
}

bool readsZero(std::string_view text) { return text == "0"; }

}  // namespace

std::string normalisedPriceText(std::string_view text) {
    if (text.empty())
        return "0";
    const Exact value = runtime::textToExact(text);
    return runtime::formatGeneral(value.sign() < 0 ? Exact(-value) : value);
}

bool readsZero(const AmountTexts& amount) {
    return readsZero(amount.brick) && readsZero(amount.gold) && readsZero(amount.silver) &&
           readsZero(amount.copper);
}

bool isOneCopperSale(const AmountTexts& price) {
    return readsZero(price.brick) && readsZero(price.gold) && readsZero(price.silver) && price.copper == "1";
}

AmountTexts oneCopperProceeds() { return {"0", "0", "0", "1"}; }

std::string afterStallTax(const AmountTexts& price) {
    static const Exact sellerShare(95, 100);
    return runtime::formatGeneral(Exact(composed(price) * sellerShare));
}

std::string withPurchaseFee(const AmountTexts& price) {
    static const Exact withFee(101, 100);
    return runtime::formatGeneral(Exact(composed(price) * withFee));
}

AmountTexts costFigures(std::string_view feeResult, const AmountTexts& price) {
    Figures figures = splitStored(feeResult);
    if (figures.copper > 0 && readsZero(price.brick) && readsZero(price.gold) && readsZero(price.silver))
        ++figures.copper;
    return textsOf(figures);
}

AmountTexts figuresOf(std::string_view copperValue) { return textsOf(splitStored(copperValue)); }

std::string wholeCopper(const AmountTexts& figures) { return runtime::formatGeneral(composed(figures)); }

bool hasBothSides(std::string_view proceeds, std::string_view cost) {
    return !readsZero(proceeds) && !readsZero(cost);
}

std::string profit(std::string_view proceeds, std::string_view cost) {
    return runtime::formatGeneral(Exact(runtime::textToExact(proceeds) - runtime::textToExact(cost)));
}

namespace {

void writeFigures(const BoxWriter& write, Box brick, const AmountTexts& figures) {
    const auto at = [brick](int offset) { return static_cast<Box>(static_cast<int>(brick) + offset); };
    write(at(0), figures.brick);
    write(at(1), figures.gold);
    write(at(2), figures.silver);
    write(at(3), figures.copper);
}

void clearProfitWhenZero(const AmountTexts& price, const BoxWriter& write) {
    if (readsZero(price))
        writeFigures(write, Box::Edit27, {"0", "0", "0", "0"});
}

// The last step of both rows: the profit from the two stored sides, once both are other than "0".
void updateProfit(std::string_view proceeds, std::string_view cost, const BoxWriter& write) {
    if (!hasBothSides(proceeds, cost))
        return;
    const std::string difference = profit(proceeds, cost);
    write(Box::Edit33, difference);
    writeFigures(write, Box::Edit27, figuresOf(difference));
}

}  // namespace

void sell(const AmountTexts& price, std::string_view storedCost, const BoxWriter& write) {
    clearProfitWhenZero(price, write);
    AmountTexts proceeds;
    if (isOneCopperSale(price)) {
        proceeds = oneCopperProceeds();
    } else {
        const std::string taxed = afterStallTax(price);
        write(Box::Edit18, taxed);
        proceeds = figuresOf(taxed);
    }
    writeFigures(write, Box::Edit14, proceeds);
    const std::string stored = wholeCopper(proceeds);
    write(Box::Edit32, stored);
    updateProfit(stored, storedCost, write);
}

void buy(const AmountTexts& price, std::string_view storedProceeds, const BoxWriter& write) {
    clearProfitWhenZero(price, write);
    const std::string withFee = withPurchaseFee(price);
    write(Box::Edit18, withFee);
    const AmountTexts cost = costFigures(withFee, price);
    writeFigures(write, Box::Edit23, cost);
    const std::string stored = wholeCopper(cost);
    write(Box::Edit31, stored);
    updateProfit(storedProceeds, stored, write);
}

}  // namespace trade
