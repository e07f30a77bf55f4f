#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "trade/currency.h"

namespace {

using runtime::BigInt;
using runtime::Exact;
using trade::Figures;

Exact copper(const char* digits, unsigned fractionDigits = 0) {
    return Exact(BigInt(digits), boost::multiprecision::pow(BigInt(10), fractionDigits));
}

struct SplitRow {
    const char* name;
    Exact value;
    Figures figures;
};

TEST(CurrencySplit, GivesTheDecimalFiguresTruncatedAtCopper) {
    const std::vector<SplitRow> rows = {
        {"silver only", copper("9500"), {0, 0, 95, 0}},
        {"quarter copper dropped", copper("223827125", 2), {2, 23, 82, 71}},
        {"just below one brick", copper("99999999", 2), {0, 99, 99, 99}},
        {"below one copper", copper("95", 2), {0, 0, 0, 0}},
        {"bricks and gold", copper("16530000"), {16, 53, 0, 0}},
        {"gold and silver", copper("165300"), {0, 16, 53, 0}},
        {"every figure below brick", copper("41553"), {0, 4, 15, 53}},
        {"one brick", copper("1000000"), {1, 0, 0, 0}},
        {"zero", copper("0"), {0, 0, 0, 0}},
        {"negative silver only", copper("-600"), {0, 0, -6, 0}},
        {"negative bricks and gold", copper("-1310000"), {-1, -31, 0, 0}},
        {"negative below brick", copper("-12345"), {0, -1, -23, -45}},
        {"negative fraction truncated toward zero", copper("-1999", 1), {0, 0, -1, -99}},
        {"largest brick figure",
         copper("9223372036854775807999999"),
         {std::numeric_limits<std::int64_t>::max(), 99, 99, 99}},
        {"largest negative brick figure",
         copper("-9223372036854775807999999"),
         {-std::numeric_limits<std::int64_t>::max(), -99, -99, -99}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trade::split(row.value), row.figures);
    }
}

TEST(CurrencySplit, BrickFigureBeyond64BitsIsInvalid) {
    const std::vector<std::pair<const char*, Exact>> rows = {
        {"one brick past the range", copper("9223372036854775808000000")},
        {"negative past the range", copper("-9223372036854775808000000")},
        {"nineteen-digit brick count", copper("12345678901234567890000000")},
    };
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        try {
            trade::split(value);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.what(), runtime::kInvalidOperation);
        }
    }
}

TEST(CurrencyCompose, WeighsEachFigureWithoutRangeChecks) {
    const std::vector<std::tuple<const char*, Figures, Exact>> rows = {
        {"ordinary amount", {2, 35, 60, 75}, 2356075},
        {"silver of 100 or more", {0, 0, 150, 0}, 15000},
        {"negative figure", {0, -1, 0, 0}, -10000},
    };
    for (const auto& [name, f, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(trade::compose(f.brick, f.gold, f.silver, f.copper), expected);
    }
    EXPECT_EQ(trade::compose(0, Exact(1, 2), 0, 0), 5000) << "half a gold";
    EXPECT_EQ(trade::compose(0, 0, 0, copper("25", 2)), copper("25", 2)) << "a fraction of a copper stays";
}

TEST(CurrencyCompose, SplitReturnsWholeFiguresInRange) {
    const std::vector<std::int64_t> bricks = {0, 1, 999, 123456789012345678};
    const std::vector<std::int64_t> smallFigures = {0, 1, 50, 99};
    for (const auto brick : bricks)
        for (const auto gold : smallFigures)
            for (const auto silver : smallFigures)
                for (const auto copperFigure : smallFigures) {
                    const Figures figures{brick, gold, silver, copperFigure};
                    SCOPED_TRACE(::testing::Message()
                                 << brick << " " << gold << " " << silver << " " << copperFigure);
                    EXPECT_EQ(trade::split(trade::compose(brick, gold, silver, copperFigure)), figures);
                }
}

TEST(CurrencyFigureText, ShowsTheGeneralFormat) {
    const std::vector<std::tuple<const char*, std::int64_t, const char*>> rows = {
        {"zero", 0, "0"},
        {"negative", -6, "-6"},
        {"largest fixed brick count", 999'999'999'999'999, "999999999999999"},
        {"brick count in exponent form", 1'234'567'890'123'456, "1.23456789012346E15"},
    };
    for (const auto& [name, figure, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(trade::figureText(figure), expected);
    }
}

}  // namespace
