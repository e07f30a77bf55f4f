#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/number.h"
#include "runtime/random.h"

namespace {

using runtime::BigInt;
using runtime::Exact;
using runtime::Extended;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
const Extended kLdblMax = std::numeric_limits<Extended>::max();
const Extended kDenormMin = std::numeric_limits<Extended>::denorm_min();

BigInt pow10(unsigned n) { return boost::multiprecision::pow(BigInt(10), n); }

Exact decimal(const char* digits, unsigned fractionDigits) {
    return Exact(BigInt(digits), pow10(fractionDigits));
}

// The message of the runtime error that action raises, or "" when it raises none.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const runtime::Error& error) {
        return error.what();
    }
    return "";
}

std::string invalidFloat(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// ---- Text to number -------------------------------------------------------------------------------

struct AcceptedText {
    const char* name;
    std::string text;
    Exact exact;
    Extended extended;
};

TEST(TextToNumber, AcceptsTheNumberSyntax) {
    const std::vector<AcceptedText> rows = {
        {"plain integer", "40000", 40000, 40000.0L},
        {"leading zero", "05", 5, 5.0L},
        {"point after digits", "0.", 0, 0.0L},
        {"point before digits", ".5", Exact(1, 2), 0.5L},
        {"point alone", ".", 0, 0.0L},
        {"signed point alone", "-.", 0, 0.0L},
        {"plus sign", "+7", 7, 7.0L},
        {"negative fraction", "-7.25", Exact(-29, 4), -7.25L},
        {"blanks around", " \t12.5e-1 \t", Exact(5, 4), 1.25L},
        {"capital exponent", "1E3", 1000, 1000.0L},
        {"signed exponent", "1e+3", 1000, 1000.0L},
        {"negative exponent", "2.5e-3", Exact(1, 400), 2.5e-3L},
        {"trailing zeros", "00012300", 12300, 12300.0L},
        {"inexact in binary", "8.2", Exact(41, 5), 8.2L},
        {"tenth", "0.1", Exact(1, 10), 0.1L},
        {"zero with huge exponent", "0.0000e99999999999999999999", 0, 0.0L},
        {"huge exponent cancelled by leading zeros", "0." + std::string(100000, '0') + "1e100001", 1, 1.0L},
        {"long integer cancelled by exponent", "1" + std::string(100000, '0') + "e-100000", 1, 1.0L},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runtime::textToExact(row.text), row.exact);
        EXPECT_EQ(runtime::textToExtended(row.text), row.extended);
    }
}

// The blanks around a number: space, tab, line feed, carriage return, vertical tab and form feed, each on
// either side; none of them inside the number.
TEST(TextToNumber, EachBlankMayStandAroundTheNumberButNotInsideIt) {
    const std::pair<const char*, char> blanks[] = {{"space", ' '},         {"tab", '\t'},
                                                   {"line feed", '\n'},    {"carriage return", '\r'},
                                                   {"vertical tab", '\v'}, {"form feed", '\f'}};
    for (const auto& [name, blank] : blanks) {
        SCOPED_TRACE(name);
        const std::string b(1, blank);
        const std::vector<std::pair<std::string, Exact>> numbers = {
            {b + "12.5", Exact(25, 2)},
            {"12.5" + b, Exact(25, 2)},
            {b + b + "-12.5e0" + b + b, Exact(-25, 2)}};
        for (const auto& [text, value] : numbers) {
            EXPECT_EQ(runtime::textToExact(text), value);
            EXPECT_EQ(runtime::textToExtended(text), static_cast<Extended>(value.convert_to<long double>()));
        }
        for (const std::string& text : {b, "1" + b + "2", "-" + b + "1", "1e" + b + "5"})
            EXPECT_EQ(errorOf([&] { runtime::textToExact(text); }), invalidFloat(text));
    }
}

TEST(TextToNumber, RejectsEverythingElseNamingTheText) {
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"empty", ""},
        {"blanks only", "   "},
        {"lone plus", "+"},
        {"lone minus", "-"},
        {"exponent without mantissa", "e5"},
        {"exponent without digits", "1e"},
        {"signed exponent without digits", "1e+"},
        {"two points", "1.2.3"},
        {"comma", "1,5"},
        {"hexadecimal", "0x1A"},
        {"infinity", "inf"},
        {"not a number", "nan"},
        {"blank inside", "1 2"},
        {"blank after sign", "- 1"},
        {"two signs", "+-1"},
        {"fractional exponent", "1e5.5"},
        {"trailing letter", "12a"},
        {"blank before exponent digits", "1e 5"},
    };
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { runtime::textToExtended(text); }), invalidFloat(text));
        EXPECT_EQ(errorOf([&] { runtime::textToExact(text); }), invalidFloat(text));
    }
}

// 2^-16446 = 5^16446 / 10^16446, written out in full.
std::string exactHalfOfSmallestSubnormal() {
    const std::string digits = BigInt(boost::multiprecision::pow(BigInt(5), 16446)).str();
    return "0." + std::string(16446 - digits.size(), '0') + digits;
}

TEST(TextToNumber, BoundsTheValueByTheExtendedRange) {
    struct Row {
        const char* name;
        std::string text;
        bool accepted;
        Extended value;  // when accepted
    };
    const std::vector<Row> rows = {
        {"below the largest value", "9.99e4931", true, 9.99e4931L},
        {"rounds down to the largest value", "1.18973149535723176505e4932", true, kLdblMax},
        {"rounds past the largest value", "1.18973149535723176506e4932", false, 0},
        {"above the largest value", "1.2e4932", false, 0},
        {"negative above the largest value", "-1.2e4932", false, 0},
        {"enormous exponent", "1e99999999999999999999", false, 0},
        {"enormous negative exponent", "1e-99999999999999999999", false, 0},
        {"enormous digit count", "1" + std::string(200000, '0'), false, 0},
        {"smallest subnormal", "3.6451995318824746026e-4951", true, kDenormMin},
        // Rounding to nearest: from just above half the smallest subnormal up, the value is that subnormal,
        // so its own general format reads back.
        {"just below the smallest subnormal", "3.6451995318824746025e-4951", true, kDenormMin},
        {"general format of the smallest subnormal", "3.64519953188247E-4951", true, kDenormMin},
        {"just above half the smallest subnormal", "1.8225997659412373013e-4951", true, kDenormMin},
        {"just below half the smallest subnormal", "1.8225997659412373012e-4951", false, 0},
        {"exactly half the smallest subnormal rounds to even zero", exactHalfOfSmallestSubnormal(), false, 0},
        {"decade below the smallest subnormal", "1e-4952", false, 0},
        {"negative below the smallest subnormal", "-1e-4951", false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.accepted) {
            EXPECT_EQ(runtime::textToExtended(row.text), row.value);
            EXPECT_NO_THROW(runtime::textToExact(row.text));
        } else {
            EXPECT_EQ(errorOf([&] { runtime::textToExtended(row.text); }), invalidFloat(row.text));
            EXPECT_EQ(errorOf([&] { runtime::textToExact(row.text); }), invalidFloat(row.text));
        }
    }
}

TEST(TextToNumber, RoundsToNearestExtendedTiesToEven) {
    // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours two apart.
    const std::vector<std::tuple<const char*, const char*, Extended>> rows = {
        {"tie goes down to the even significand", "18446744073709551617", 18446744073709551616.0L},
        {"tie goes up to the even significand", "18446744073709551619", 18446744073709551620.0L},
        {"just above a tie goes up", "18446744073709551617.0000000000000000001", 18446744073709551618.0L},
        {"just below a tie goes down", "18446744073709551618.9999999999999999999", 18446744073709551618.0L},
        {"double subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324L},
        {"subnormal", "1e-4940", 1e-4940L},
    };
    for (const auto& [name, text, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::textToExtended(text), expected);
    }
}

// ---- General format -------------------------------------------------------------------------------

TEST(GeneralFormat, ExtendedValues) {
    const std::vector<std::tuple<const char*, Extended, const char*>> rows = {
        {"zero", 0.0L, "0"},
        {"negative zero", -0.0L, "0"},
        {"nearest tenth", 0.1L, "0.1"},
        {"tenth held as a double", static_cast<Extended>(0.1), "0.1"},
        {"repeating quotient", 40000.0L / 66, "606.060606060606"},
        {"one third", 1.0L / 3, "0.333333333333333"},
        {"two thirds round up", 2.0L / 3, "0.666666666666667"},
        {"negative fraction", -2.5L, "-2.5"},
        {"smallest fixed magnitude", 0.0001L, "0.0001"},
        {"rounds up to the smallest fixed magnitude", 0.00009999999999999995L, "0.0001"},
        {"stays below the smallest fixed magnitude", 0.00009999999999999994L, "9.99999999999999E-5"},
        {"tiny", 5e-6L, "5E-6"},
        {"tiny power of ten", 1e-5L, "1E-5"},
        {"largest fixed whole", 999999999999999.0L, "999999999999999"},
        {"half rounds up into exponent form", 999999999999999.5L, "1E15"},
        {"power of ten at the fixed limit", 1e15L, "1E15"},
        {"sixteen digits", 1234567890123456.0L, "1.23456789012346E15"},
        {"eighteen exact digits", 123456789012345678.0L, "1.23456789012346E17"},
        {"largest extended", std::numeric_limits<Extended>::max(), "1.18973149535723E4932"},
        {"smallest subnormal", std::numeric_limits<Extended>::denorm_min(), "3.64519953188247E-4951"},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::formatGeneral(value), expected);
    }
}

TEST(GeneralFormat, ExactValues) {
    const std::vector<std::tuple<const char*, Exact, const char*>> rows = {
        {"zero", 0, "0"},
        {"whole", 100, "100"},
        {"one third", Exact(1, 3), "0.333333333333333"},
        {"two thirds round up", Exact(2, 3), "0.666666666666667"},
        {"negative third", Exact(-1, 3), "-0.333333333333333"},
        {"short decimal", decimal("22420002", 4), "2242.0002"},
        {"negative decimal", decimal("-1510216", 3), "-1510.216"},
        {"eighteen-digit rounding makes the sixteenth digit a five", decimal("1234567890123454999", 19),
         "0.123456789012346"},
        {"sixteenth digit four stays down", decimal("123456789012345499", 18), "0.123456789012345"},
        {"eighteen-digit tie rounds up to even", decimal("1234567890123454995", 18), "1.23456789012346"},
        {"eighteen-digit tie stays at even", decimal("1234567890123454985", 18), "1.23456789012345"},
        {"half rounds up into exponent form", decimal("9999999999999995", 1), "1E15"},
        {"negative half rounds up into exponent form", decimal("-9999999999999995", 1), "-1E15"},
        {"just below half stays fixed", decimal("99999999999999949", 2), "999999999999999"},
        {"power of ten at the fixed limit", Exact(pow10(15)), "1E15"},
        {"smallest fixed magnitude", Exact(1, 10000), "0.0001"},
        {"rounds up to the smallest fixed magnitude", decimal("9999999999999995", 20), "0.0001"},
        {"stays below the smallest fixed magnitude", decimal("9999999999999994", 20), "9.99999999999999E-5"},
        {"tiny", Exact(1, 200000), "5E-6"},
        {"tiny power of ten", Exact(1, 100000), "1E-5"},
        {"tiny with fraction", decimal("15", 8), "1.5E-7"},
        {"beyond the extended range", Exact(pow10(5000)), "1E5000"},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::formatGeneral(value), expected);
    }
}

TEST(GeneralFormat, Integers) {
    const std::vector<std::tuple<const char*, std::int64_t, const char*>> rows = {
        {"zero", 0, "0"},
        {"negative", -6, "-6"},
        {"largest fixed", 999'999'999'999'999, "999999999999999"},
        {"power of ten at the fixed limit", 1'000'000'000'000'000, "1E15"},
        {"sixteen digits", 1'234'567'890'123'456, "1.23456789012346E15"},
        {"largest", kInt64Max, "9.22337203685478E18"},
        {"smallest", kInt64Min, "-9.22337203685478E18"},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::formatGeneral(value), expected);
    }
}

TEST(ToExact, GivesTheBinaryValueExactly) {
    const std::vector<std::tuple<const char*, Extended, Exact>> rows = {
        {"zero", 0.0L, 0},
        {"half", 0.5L, Exact(1, 2)},
        {"negative whole", -3.0L, -3},
        {"nearest tenth", 0.1L, Exact(BigInt("14757395258967641293"), BigInt(1) << 67)},
        {"smallest subnormal", std::numeric_limits<Extended>::denorm_min(), Exact(1, BigInt(1) << 16445)},
        {"largest", std::numeric_limits<Extended>::max(), Exact(((BigInt(1) << 64) - 1) << 16320)},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::toExact(value), expected);
    }
}

// ---- Strict integers ------------------------------------------------------------------------------

TEST(TextToInt32, AcceptsSignAndDigitsInRange) {
    const std::vector<std::tuple<const char*, const char*, std::int32_t>> rows = {
        {"zero", "0", 0},
        {"leading zeros", "007", 7},
        {"plus sign", "+15", 15},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", -2147483647 - 1},
    };
    for (const auto& [name, text, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::textToInt32(text), expected);
    }
}

TEST(TextToInt32, RejectsEverythingElseNamingTheText) {
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"empty", ""},
        {"lone sign", "-"},
        {"leading blank", " 1"},
        {"trailing blank", "1 "},
        {"point", "1.0"},
        {"exponent", "1e3"},
        {"hexadecimal", "0x10"},
        {"one above the largest", "2147483648"},
        {"one below the smallest", "-2147483649"},
        {"far too long", "99999999999999999999999"},
    };
    for (const auto& [name, text] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { runtime::textToInt32(text); }),
                  "'" + text + "' is not a valid integer value");
    }
}

// ---- Truncation ---------------------------------------------------------------------------------

TEST(TruncToInt64, ExtendedTowardZeroWithinRange) {
    const std::vector<std::tuple<const char*, Extended, std::int64_t>> rows = {
        {"positive fraction", 2.9L, 2},
        {"negative fraction", -2.9L, -2},
        {"below one", 0.9999L, 0},
        {"above minus one", -0.5L, 0},
        {"largest", 9223372036854775807.0L, kInt64Max},
        {"half below two to the 63", 9223372036854775807.5L, kInt64Max},
        {"smallest", -9223372036854775808.0L, kInt64Min},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::truncToInt64(value), expected);
    }
}

TEST(TruncToInt64, ExtendedOutsideRangeIsInvalid) {
    const std::vector<std::pair<const char*, Extended>> rows = {
        {"two to the 63", 9223372036854775808.0L},
        {"one below the smallest", -9223372036854775809.0L},
        {"far above", 1e19L},
        {"infinity", std::numeric_limits<Extended>::infinity()},
        {"negative infinity", -std::numeric_limits<Extended>::infinity()},
        {"not a number", std::numeric_limits<Extended>::quiet_NaN()},
    };
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { runtime::truncToInt64(value); }), runtime::kInvalidOperation);
    }
}

TEST(TruncToInt64, ExactTowardZero) {
    const BigInt twoTo63 = BigInt(1) << 63;
    const std::vector<std::tuple<const char*, Exact, std::int64_t>> rows = {
        {"negative fraction", Exact(-7, 2), -3},
        {"half below two to the 63", Exact(2 * twoTo63 - 1, 2), kInt64Max},
        {"half below the smallest", Exact(-2 * twoTo63 - 1, 2), kInt64Min},
    };
    for (const auto& [name, value, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runtime::truncToInt64(value), expected);
    }
    const std::vector<std::pair<const char*, Exact>> invalid = {
        {"two to the 63", Exact(twoTo63)},
        {"one below the smallest", Exact(-twoTo63 - 1)},
        {"far above", Exact(pow10(30))},
    };
    for (const auto& [name, value] : invalid) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { runtime::truncToInt64(value); }), runtime::kInvalidOperation);
    }
}

// ---- Checked arithmetic -------------------------------------------------------------------------

TEST(CheckedArithmetic, DivideReportsZeroDivisorsAndOverflow) {
    struct Row {
        const char* name;
        Extended dividend;
        Extended divisor;
        std::string error;
        Extended quotient;
    };
    const std::vector<Row> rows = {
        {"ordinary", 6, 3, "", 2},
        {"quotient is extended", 40000, 66, "", 40000.0L / 66},
        {"by zero", 1, 0, std::string(runtime::kDivisionByZero), 0},
        {"negative by zero", -1, 0, std::string(runtime::kDivisionByZero), 0},
        {"by negative zero", 1, -0.0L, std::string(runtime::kDivisionByZero), 0},
        {"zero by zero", 0, 0, std::string(runtime::kInvalidOperation), 0},
        {"beyond the range", std::numeric_limits<Extended>::max(), 0.5L, std::string(runtime::kOverflow), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Extended quotient = 0;
        EXPECT_EQ(errorOf([&] { quotient = runtime::divide(row.dividend, row.divisor); }), row.error);
        if (row.error.empty()) {
            EXPECT_EQ(quotient, row.quotient);
        }
    }
}

TEST(CheckedArithmetic, CheckedTurnsInfinityAndNanIntoErrors) {
    const Extended infinity = std::numeric_limits<Extended>::infinity();
    EXPECT_EQ(errorOf([&] { runtime::checked(infinity); }), runtime::kOverflow);
    EXPECT_EQ(errorOf([&] { runtime::checked(-infinity); }), runtime::kOverflow);
    EXPECT_EQ(errorOf([&] { runtime::checked(std::numeric_limits<Extended>::quiet_NaN()); }),
              runtime::kInvalidOperation);
    EXPECT_EQ(runtime::checked(kLdblMax), kLdblMax);
}

TEST(CheckedArithmetic, HeldAsDoubleRoundsToBinary64) {
    struct Row {
        const char* name;
        Extended value;
        bool overflows;
        Extended held;
    };
    const std::vector<Row> rows = {
        {"tenth", 0.1L, false, static_cast<Extended>(0.1)},
        {"double exactly", 1.5L, false, 1.5L},
        {"largest double", DBL_MAX, false, DBL_MAX},
        {"just below the rounding edge of the largest double", std::ldexp((1.0L * (1ull << 55)) - 3, 969),
         false, DBL_MAX},
        {"halfway past the largest double", std::ldexp((1.0L * (1ull << 54)) - 1, 970), true, 0},
        {"beyond double", 1e309L, true, 0},
        {"underflows to zero", 1e-400L, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.overflows) {
            EXPECT_EQ(errorOf([&] { runtime::heldAsDouble(row.value); }), runtime::kOverflow);
        } else {
            EXPECT_EQ(runtime::heldAsDouble(row.value), row.held);
        }
    }
}

// ---- Random ------------------------------------------------------------------------------------

std::vector<std::int32_t> draws(std::int32_t n, int count) {
    std::vector<std::int32_t> result;
    for (int i = 0; i < count; ++i)
        result.push_back(runtime::Random(n));
    return result;
}

TEST(Random, DrawsTheSameSequenceFromTheStart) {
    runtime::resetRandomForTesting();
    const auto first = draws(1000, 200);
    runtime::resetRandomForTesting();
    EXPECT_EQ(draws(1000, 200), first);
    // Pinned so that every platform and build draws this sequence.
    runtime::resetRandomForTesting();
    EXPECT_EQ(draws(100, 8), (std::vector<std::int32_t>{0, 3, 86, 20, 27, 67, 31, 16}));
}

TEST(Random, AColourDrawsBlueThenGreenThenRed) {
    runtime::resetRandomForTesting();
    const auto components = draws(255, 6);
    runtime::resetRandomForTesting();
    for (std::size_t i = 0; i < components.size(); i += 3) {
        const runtime::Colour colour = runtime::randomColour();
        EXPECT_EQ(colour.blue, components[i]);
        EXPECT_EQ(colour.green, components[i + 1]);
        EXPECT_EQ(colour.red, components[i + 2]);
    }
}

TEST(Random, StaysInRangeAndCoversIt) {
    runtime::resetRandomForTesting();
    for (const std::int32_t n : {1, 2, 6, 1000, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(n);
        std::set<std::int32_t> seen;
        for (const auto value : draws(n, 2000)) {
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        if (n <= 6) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n));
        }
    }
    for (const std::int32_t n : {0, -5}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(runtime::Random(n), 0);
    }
}

}  // namespace
