// Composition and digit split of currency amounts.
// - Whole figures, not negative, gold, silver and copper in 0..99: the split of the composition gives
//   them back, and the split of the negated composition gives them negated.
// - Any copper value: either the figures add up at their weights to its whole copper (truncated toward
//   zero), every non-zero figure carries its sign and gold, silver, copper stay within 99; or the brick
//   figure leaves the 64-bit range and the split raises "Invalid floating point operation".
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "trade/currency.h"

using fuzzing::require;
using runtime::BigInt;
using runtime::Exact;
using trade::Figures;

namespace {

BigInt bigFrom(FuzzedDataProvider& input, std::size_t maxBytes) {
    BigInt value = 0;
    for (const std::uint8_t byte :
         input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, maxBytes)))
        value = (value << 8) | byte;
    return value;
}

void checkRoundTrip(FuzzedDataProvider& input) {
    const Figures figures{
        input.ConsumeIntegralInRange<std::int64_t>(0, std::numeric_limits<std::int64_t>::max()),
        input.ConsumeIntegralInRange<std::int64_t>(0, 99), input.ConsumeIntegralInRange<std::int64_t>(0, 99),
        input.ConsumeIntegralInRange<std::int64_t>(0, 99)};
    const Exact value = trade::compose(figures.brick, figures.gold, figures.silver, figures.copper);
    require(trade::split(value) == figures, "split after compose gives the figures back");
    const Figures negated{-figures.brick, -figures.gold, -figures.silver, -figures.copper};
    require(trade::split(-value) == negated, "split of the negated value gives the negated figures");
}

void checkAnyValue(FuzzedDataProvider& input) {
    BigInt numerator = bigFrom(input, 24);
    BigInt denominator = bigFrom(input, 8);
    if (denominator == 0)
        denominator = 1;
    if (input.ConsumeBool())
        numerator = -numerator;
    const Exact value(numerator, denominator);
    const BigInt whole = numerator / denominator;  // truncated toward zero
    const BigInt bricks = (whole < 0 ? BigInt(-whole) : whole) / trade::kCopperPerBrick;
    Figures figures;
    try {
        figures = trade::split(value);
    } catch (const runtime::Error& error) {
        require(error.what() == runtime::kInvalidOperation, "split error message", error.what());
        require(bricks > std::numeric_limits<std::int64_t>::max(), "split fails only past the brick range");
        return;
    }
    require(bricks <= std::numeric_limits<std::int64_t>::max(), "a brick figure past the range is an error");
    const BigInt sum = BigInt(figures.brick) * trade::kCopperPerBrick +
                       BigInt(figures.gold) * trade::kCopperPerGold +
                       BigInt(figures.silver) * trade::kCopperPerSilver + BigInt(figures.copper);
    require(sum == whole, "the figures add up to the whole copper");
    for (const std::int64_t figure : {figures.gold, figures.silver, figures.copper})
        require(figure >= -99 && figure <= 99, "gold, silver and copper within 99");
    for (const std::int64_t figure : {figures.brick, figures.gold, figures.silver, figures.copper})
        require(figure == 0 || (figure < 0) == (whole < 0), "every non-zero figure carries the sign");
    for (const std::int64_t figure : {figures.brick, figures.gold, figures.silver, figures.copper})
        require(trade::figureText(figure) == runtime::formatGeneral(figure),
                "a figure shows in the general format");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool())
        checkRoundTrip(input);
    else
        checkAnyValue(input);
    return 0;
}
