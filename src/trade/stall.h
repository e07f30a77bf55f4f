#pragma once
// The stall page's arithmetic: the sale after the 5 % stall tax, the purchase with its 1 % fee, and the
// profit of buying at the one price and reselling at the other.
//
// Every value passes from one step to the next as the text a box holds (general format, 15 significant
// digits), so each figure is the one its stored text gives. The arithmetic on those texts is exact.
// Texts are UTF-8; a text that is no number raises the conversion error naming it.
#include <functional>
#include <string>
#include <string_view>

namespace trade {

// The texts of an amount's four boxes, brick first.
struct AmountTexts {
    std::string brick;
    std::string gold;
    std::string silver;
    std::string copper;
    friend bool operator==(const AmountTexts&, const AmountTexts&) = default;
};

// The normal form of a price box: "0" for an empty text, otherwise the general format of the absolute
// value ("05" -> "5", "-5" -> "5", "1e3" -> "1000", ".5" -> "0.5").
std::string normalisedPriceText(std::string_view text);

// Every one of the four boxes reads "0".
bool readsZero(const AmountTexts& amount);

// ---- sale ----

// A price of exactly one copper (brick, gold and silver read "0", copper "1") is sold without tax.
bool isOneCopperSale(const AmountTexts& price);
AmountTexts oneCopperProceeds();

// The price's copper value × 0.95, as stored.
std::string afterStallTax(const AmountTexts& price);

// ---- purchase ----

// The price's copper value × 1.01, as stored.
std::string withPurchaseFee(const AmountTexts& price);

// The cost figures of a stored fee result. When the price's brick, gold and silver boxes read "0", a
// copper figure above 0 is raised by one on its own (the minimum fee), without carrying into silver.
AmountTexts costFigures(std::string_view feeResult, const AmountTexts& price);

// ---- both rows ----

// The figures of a stored copper value, truncated at copper, negated figure by figure when negative.
// A brick figure beyond the signed 64-bit range raises "Invalid floating point operation".
AmountTexts figuresOf(std::string_view copperValue);

// The copper value the four figure texts compose to, as stored (the whole-copper side of a row).
std::string wholeCopper(const AmountTexts& figures);

// ---- profit ----

// The profit is shown only once both rows have stored a value other than "0".
bool hasBothSides(std::string_view proceeds, std::string_view cost);

// Proceeds − cost, both as stored, as stored.
std::string profit(std::string_view proceeds, std::string_view cost);

// ---- the rows, step by step ----

// The boxes the rows write: the figures shown, the scratch box and the two stored sides.
enum class Box {
    Edit14,
    Edit15,
    Edit16,
    Edit17,  // proceeds: brick, gold, silver, copper
    Edit18,  // scratch: the tax or fee result
    Edit23,
    Edit24,
    Edit25,
    Edit26,  // cost
    Edit27,
    Edit28,
    Edit29,
    Edit30,  // profit
    Edit31,  // the cost in whole copper
    Edit32,  // the proceeds in whole copper
    Edit33,  // scratch: the profit
};
using BoxWriter = std::function<void(Box box, const std::string& text)>;

// The sale row once its price is in normal form: the profit boxes to "0" when the price reads 0, the tax
// result, the proceeds figures, the proceeds in whole copper, then the profit update against the stored
// cost. Each box is written through `write` as soon as its text is known; the first error ends the row,
// and what was written before it stays written.
void sell(const AmountTexts& price, std::string_view storedCost, const BoxWriter& write);

// The purchase row in the same order: the profit boxes to "0", the fee result, the cost figures, the cost
// in whole copper, the profit update against the stored proceeds.
void buy(const AmountTexts& price, std::string_view storedProceeds, const BoxWriter& write);

}  // namespace trade
