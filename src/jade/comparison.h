#pragma once
// The jade page's comparison: what topping up jade at a discount and selling it in the game yields, set
// beside what the same yuan buy as game money directly. Every figure comes from exact decimal arithmetic
// on the values the texts show; each whole part is that exact value truncated toward zero to a signed
// 64-bit integer ("Invalid floating point operation" outside that range). Texts are UTF-8.
#include <functional>
#include <string>
#include <string_view>

namespace jade {

// Whether a number box may hold a negative number: the gold and silver boxes drop the sign, the hands box
// keeps it.
enum class Sign { Drop, Keep };

// The normal form of a number box: the number its text shows, in the general format ("05" -> "5",
// "1.50" -> "1.5"; "-3" -> "3" when the sign is dropped). A text that is not a number raises the
// conversion error.
std::string normalisedText(std::string_view text, Sign sign);

// The price of one hand of jade as one text: the gold text, then ".0" when the silver text is exactly one
// character long and "." otherwise, then the silver text ("42"+"5" -> "42.05", "42"+"150" -> "42.150").
std::string priceText(std::string_view gold, std::string_view silver);

// The texts of the page's input boxes.
struct Inputs {
    std::string rating;            // Edit41: the top-up price in tenths of the list price (9.1 = 91 %)
    std::string gold;              // Edit42: gold part of what one hand fetches in the game
    std::string silver;            // Edit43: silver part of it
    std::string hands;             // Edit44: hands of jade to buy
    std::string bricksPer100Yuan;  // Edit53: bricks that 100 yuan buy directly
};

// The boxes the comparison writes: the empty rating and direct-rate boxes get "0", the hidden boxes keep
// the working figures.
enum class Box {
    Edit41,  // "0" when empty
    Edit53,  // "0" when empty
    Edit45,  // the joined price text
    Edit46,  // top-up cost, yuan
    Edit47,  // total game money, gold
    Edit48,  // bricks of the total
    Edit49,  // gold of the total
    Edit50,  // silver of the total
};
using BoxWriter = std::function<void(Box box, const std::string& text)>;

// Runs the comparison and returns its seven-line result (single line feeds, none at the end). Each box
// is written through `write` as soon as its figure is known. The texts are converted in the order
// rating, gold, silver, hands, price text and, after the figures of the top-up, the direct rate; the
// first error ends the comparison, and the boxes written before it stay written.
std::string compare(const Inputs& inputs, const BoxWriter& write);

}  // namespace jade
