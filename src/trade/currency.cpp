#include "trade/currency.h"

#include <limits>

#include "runtime/errors.h"

namespace trade {

using runtime::BigInt;

Exact compose(const Exact& brick, const Exact& gold, const Exact& silver, const Exact& copper) {
    // Whole figures, the usual case on every keystroke, add up in integers: a rational reduces after each
    // step.
    const auto whole = [](const Exact& figure) { return boost::multiprecision::denominator(figure) == 1; };
    if (whole(brick) && whole(gold) && whole(silver) && whole(copper)) {
        using boost::multiprecision::numerator;
        return Exact(numerator(brick) * kCopperPerBrick + numerator(gold) * kCopperPerGold +
                     numerator(silver) * kCopperPerSilver + numerator(copper));
    }
    return brick * kCopperPerBrick + gold * kCopperPerGold + silver * kCopperPerSilver + copper;
}

Figures split(const Exact& copperValue) {
    // Whole copper of the magnitude; the fraction of a copper is dropped, never rounded.
    BigInt whole =
        boost::multiprecision::numerator(copperValue) / boost::multiprecision::denominator(copperValue);
    const bool negative = whole.sign() < 0;
    if (negative)
        whole = -whole;

    const BigInt bricks = whole / kCopperPerBrick;
    if (bricks > std::numeric_limits<std::int64_t>::max())
        runtime::throwInvalidOperation();
    const auto belowBrick = static_cast<std::int64_t>(whole % kCopperPerBrick);

    Figures figures;
    figures.brick = bricks.convert_to<std::int64_t>();
    figures.gold = belowBrick / kCopperPerGold;
    figures.silver = belowBrick % kCopperPerGold / kCopperPerSilver;
    figures.copper = belowBrick % kCopperPerSilver;
    if (negative) {
        // Negation keeps zero figures at plain 0.
        figures.brick = -figures.brick;
        figures.gold = -figures.gold;
        figures.silver = -figures.silver;
        figures.copper = -figures.copper;
    }
    return figures;
}

std::string figureText(std::int64_t figure) { return runtime::formatGeneral(figure); }

}  // namespace trade
