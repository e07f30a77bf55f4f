#include "jade/comparison.h"

#include <cstdint>

#include "runtime/number.h"
#include "trade/currency.h"

namespace jade {

using runtime::Exact;
using runtime::formatGeneral;
using runtime::textToExact;
using runtime::truncToInt64;
using trade::figureText;

namespace {

// Selling jade in the game costs 2 % of the hands, in whole hands.
const Exact kHandsLeftAfterFee(98, 100);

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u)
            ++count;
    return count;
}

// An empty rating or direct-rate box counts as 0 and shows it.
std::string textOrZero(const std::string& text, Box box, const BoxWriter& write) {
    if (!text.empty())
        return text;
    write(box, "0");
    return "0";
}

}  // namespace

std::string normalisedText(std::string_view text, Sign sign) {
    Exact value = textToExact(text);
    if (sign == Sign::Drop && value < 0)
        value = -value;
    return formatGeneral(value);
}

std::string priceText(std::string_view gold, std::string_view silver) {
    std::string text(gold);
    text += characterCount(silver) == 1 ? ".0" : ".";
    text += silver;
    return text;
}

std::string compare(const Inputs& inputs, const BoxWriter& write) {
    const std::string ratingText = textOrZero(inputs.rating, Box::Edit41, write);
    const std::string directRateText = textOrZero(inputs.bricksPer100Yuan, Box::Edit53, write);
    const std::string price = priceText(inputs.gold, inputs.silver);
    write(Box::Edit45, price);

    const Exact rating = textToExact(ratingText);
    // The gold and silver texts only need to be numbers; the joined price text carries their value.
    textToExact(inputs.gold);
    textToExact(inputs.silver);
    const Exact hands = textToExact(inputs.hands);
    const Exact pricePerHand = textToExact(price);

    // The list price of one hand is 1 yuan.
    const Exact cost = hands * rating / 10;
    const std::string costText = formatGeneral(cost);
    write(Box::Edit46, costText);

    const std::int64_t netHands = truncToInt64(hands * kHandsLeftAfterFee);
    const Exact total = Exact(netHands) * pricePerHand;  // gold; its hundredths are silver
    write(Box::Edit47, formatGeneral(total));

    const std::int64_t bricks = truncToInt64(total / 100);
    const std::string bricksText = figureText(bricks);
    write(Box::Edit48, bricksText);
    const std::string goldText = figureText(truncToInt64((total / 100 - bricks) * 100));
    write(Box::Edit49, goldText);
    const std::int64_t wholeGold = truncToInt64(total);
    const std::string silverText = figureText(truncToInt64((total - wholeGold) * 100));
    write(Box::Edit50, silverText);

    // The same yuan spent on game money directly, in bricks; below one gold is dropped.
    const Exact direct = textToExact(directRateText) * cost / 100;
    const std::int64_t directBricks = truncToInt64(direct);
    const std::int64_t directGold = truncToInt64((direct - directBricks) * 100);

    std::string result;
    result += "直接充值：" + inputs.hands + "(手)仙玉\n";
    result += "需要花费：" + costText + "(元)\n";
    result += "除手续费后,可兑换游戏币为：" + bricksText + "(砖)" + goldText + "(金)" + silverText + "(银)\n";
    result += costText + "(元)直接购买游戏币所得：" + figureText(directBricks) + "(砖)" +
              figureText(directGold) + "(金)\n";
    result += "\n";
    result += "怎么划算自己比较吧!\n";
    result += "理财基金后续版本提供>>>>单击复制分享<<<<";
    return result;
}

}  // namespace jade
