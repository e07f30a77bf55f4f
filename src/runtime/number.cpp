#include "runtime/number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "runtime/errors.h"

namespace runtime {

namespace {

using boost::multiprecision::msb;

// Decimal exponents of the leading digit outside these bounds are out of the extended range (largest
// finite value about 1.19E4932, smallest subnormal about 3.65E-4951), so such texts are rejected
// before any big number is built; the two edge decades themselves are decided by exact rounding.
constexpr std::int64_t kHighestDecade = 4932;
constexpr std::int64_t kLowestDecade = -4951;

// Binary layout of Extended: 64-bit significand, smallest normal exponent -16382, largest 16383.
constexpr int kSignificandBits = 64;
constexpr std::int64_t kMinNormalExponent = -16382;
constexpr std::int64_t kMaxExponent = 16383;
constexpr std::int64_t kMinSubnormalExponent = kMinNormalExponent - (kSignificandBits - 1);  // -16445

// Exponents beyond this can only mean "out of range", so parsing saturates here instead of overflowing.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

BigInt pow10(std::int64_t n) {
    static const std::array<BigInt, 40> small = [] {
        std::array<BigInt, 40> table;
        BigInt p = 1;
        for (auto& entry : table) {
            entry = p;
            p *= 10;
        }
        return table;
    }();
    if (n < static_cast<std::int64_t>(small.size()))
        return small[static_cast<std::size_t>(n)];
    return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(n));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number text taken apart: the value is ±significand × 10^scale, the significand free of leading and
// trailing zeros (empty for zero).
struct DecimalText {
    bool negative = false;
    std::string significand;
    std::int64_t scale = 0;

    bool isZero() const { return significand.empty(); }
    // Decimal exponent of the leading digit.
    std::int64_t decade() const { return static_cast<std::int64_t>(significand.size()) - 1 + scale; }
};

std::optional<DecimalText> parseDecimal(std::string_view text) {
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;

    DecimalText result;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i] == '-';
        ++i;
    }

    bool sawPoint = false;
    bool sawMantissa = false;
    std::int64_t fractionDigits = 0;
    const std::size_t mantissaStart = i;
    for (; i < end; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            sawMantissa = true;
            if (sawPoint)
                ++fractionDigits;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
            sawMantissa = true;
        } else {
            break;
        }
    }
    if (!sawMantissa)
        return std::nullopt;
    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= end || !isDigit(text[i]))
            return std::nullopt;
        for (; i < end && isDigit(text[i]); ++i) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < end && isBlank(text[i]))
        ++i;
    if (i != end)
        return std::nullopt;

    result.significand.reserve(mantissa.size());
    for (const char c : mantissa) {
        if (c == '.' || (c == '0' && result.significand.empty()))
            continue;
        result.significand.push_back(c);
    }
    std::int64_t trailingZeros = 0;
    while (!result.significand.empty() && result.significand.back() == '0') {
        result.significand.pop_back();
        ++trailingZeros;
    }
    result.scale = exponent - fractionDigits + trailingZeros;
    return result;
}

BigInt significandValue(const std::string& digits) {
    if (digits.size() <= 19) {
        std::uint64_t value = 0;
        for (const char c : digits)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        return BigInt(value);
    }
    return BigInt(digits.c_str());
}

// The positive value numerator / denominator rounded to the nearest Extended, ties to even; nullopt
// when it rounds to zero or beyond the largest finite value. Values just below the smallest subnormal
// round up to it, so the general format of that subnormal reads back.
std::optional<Extended> nearestExtended(const BigInt& numerator, const BigInt& denominator) {
    // q = floor(log2(numerator / denominator))
    std::int64_t q = static_cast<std::int64_t>(msb(numerator)) - static_cast<std::int64_t>(msb(denominator));
    const bool belowPowerOfTwo = q >= 0 ? numerator < (denominator << static_cast<unsigned>(q))
                                        : (numerator << static_cast<unsigned>(-q)) < denominator;
    if (belowPowerOfTwo)
        --q;
    if (q < kMinSubnormalExponent - 1)
        return std::nullopt;
    if (q > kMaxExponent)
        return std::nullopt;

    // Scale so that the whole part holds the significand: 64 bits for normal numbers, fewer for subnormals.
    std::int64_t shift = (kSignificandBits - 1) - std::max(q, kMinNormalExponent);
    const BigInt dividend = shift >= 0 ? BigInt(numerator << static_cast<unsigned>(shift)) : numerator;
    const BigInt divisor = shift >= 0 ? denominator : BigInt(denominator << static_cast<unsigned>(-shift));
    BigInt quotient;
    BigInt remainder;
    boost::multiprecision::divide_qr(dividend, divisor, quotient, remainder);
    remainder <<= 1;
    const int half = remainder.compare(divisor);
    if (half > 0 || (half == 0 && bit_test(quotient, 0)))
        ++quotient;
    if (quotient.is_zero())  // half the smallest subnormal or less: underflow
        return std::nullopt;
    if (msb(quotient) == static_cast<unsigned>(kSignificandBits)) {  // rounded up to 2^64
        quotient >>= 1;
        --shift;
    }
    if ((kSignificandBits - 1) - shift > kMaxExponent)
        return std::nullopt;
    const auto significand = quotient.convert_to<std::uint64_t>();
    return std::ldexp(static_cast<Extended>(significand), static_cast<int>(-shift));
}

std::optional<Extended> nearestExtended(const DecimalText& decimal) {
    const BigInt digits = significandValue(decimal.significand);
    std::optional<Extended> magnitude;
    if (decimal.scale >= 0)
        magnitude = nearestExtended(digits * pow10(decimal.scale), BigInt(1));
    else
        magnitude = nearestExtended(digits, pow10(-decimal.scale));
    if (magnitude && decimal.negative)
        return -*magnitude;
    return magnitude;
}

DecimalText readInRange(std::string_view text) {
    auto decimal = parseDecimal(text);
    if (!decimal)
        throwInvalidFloat(text);
    if (!decimal->isZero()) {
        const std::int64_t decade = decimal->decade();
        if (decade > kHighestDecade || decade < kLowestDecade)
            throwInvalidFloat(text);
    }
    return std::move(*decimal);
}

bool atRangeEdge(const DecimalText& decimal) {
    const std::int64_t decade = decimal.decade();
    return decade == kHighestDecade || decade == kLowestDecade;
}

// Rounds the positive integer quotient with its remainder ratio (2 × remainder compared to the divisor)
// to nearest, ties to even.
std::uint64_t roundHalfEven(std::uint64_t quotient, int twiceRemainderVsDivisor) {
    if (twiceRemainderVsDivisor > 0 || (twiceRemainderVsDivisor == 0 && (quotient & 1u) != 0))
        ++quotient;
    return quotient;
}

constexpr std::uint64_t k10e14 = 100'000'000'000'000ull;
constexpr std::uint64_t k10e15 = 1'000'000'000'000'000ull;
constexpr std::uint64_t k10e17 = 100'000'000'000'000'000ull;
constexpr std::uint64_t k10e18 = 1'000'000'000'000'000'000ull;

// The positive value p / q as 18 significant digits (ties to even) and the decimal exponent of the first.
std::pair<std::uint64_t, std::int64_t> eighteenDigits(const BigInt& p, const BigInt& q) {
    const std::int64_t binaryGap = static_cast<std::int64_t>(msb(p)) - static_cast<std::int64_t>(msb(q));
    std::int64_t decade =
        static_cast<std::int64_t>(std::floor(static_cast<double>(binaryGap) * 0.30102999566398120));
    for (;;) {
        const std::int64_t k = 17 - decade;
        BigInt quotient;
        BigInt remainder;
        BigInt divisor;
        if (k >= 0) {
            divisor = q;
            boost::multiprecision::divide_qr(BigInt(p * pow10(k)), divisor, quotient, remainder);
        } else {
            divisor = q * pow10(-k);
            boost::multiprecision::divide_qr(p, divisor, quotient, remainder);
        }
        if (quotient >= k10e18) {
            ++decade;
            continue;
        }
        const auto whole = quotient.convert_to<std::uint64_t>();
        if (whole < k10e17) {
            --decade;
            continue;
        }
        remainder <<= 1;
        std::uint64_t digits = roundHalfEven(whole, remainder.compare(divisor));
        if (digits == k10e18) {
            digits = k10e17;
            ++decade;
        }
        return {digits, decade};
    }
}

std::string formatMagnitude(const BigInt& p, const BigInt& q, bool negative) {
    auto [digits18, decade] = eighteenDigits(p, q);
    std::uint64_t digits = digits18 / 1000;
    if (digits18 % 1000 >= 500)
        ++digits;
    if (digits == k10e15) {
        digits = k10e14;
        ++decade;
    }

    std::string figures = std::to_string(digits);
    while (figures.size() > 1 && figures.back() == '0')
        figures.pop_back();

    std::string text;
    if (negative)
        text.push_back('-');
    if (decade >= -4 && decade < 15) {
        if (decade >= 0) {
            const auto wholeDigits = static_cast<std::size_t>(decade) + 1;
            if (figures.size() <= wholeDigits) {
                text += figures;
                text.append(wholeDigits - figures.size(), '0');
            } else {
                text.append(figures, 0, wholeDigits);
                text.push_back('.');
                text.append(figures, wholeDigits);
            }
        } else {
            text += "0.";
            text.append(static_cast<std::size_t>(-decade - 1), '0');
            text += figures;
        }
    } else {
        text.push_back(figures[0]);
        if (figures.size() > 1) {
            text.push_back('.');
            text.append(figures, 1);
        }
        text.push_back('E');
        text += std::to_string(decade);
    }
    return text;
}

}  // namespace

Extended textToExtended(std::string_view text) {
    const DecimalText decimal = readInRange(text);
    if (decimal.isZero())
        return 0;
    const auto value = nearestExtended(decimal);
    if (!value)
        throwInvalidFloat(text);
    return *value;
}

Exact textToExact(std::string_view text) {
    const DecimalText decimal = readInRange(text);
    if (decimal.isZero())
        return 0;
    if (atRangeEdge(decimal) && !nearestExtended(decimal))
        throwInvalidFloat(text);
    const BigInt digits = significandValue(decimal.significand);
    Exact value =
        decimal.scale >= 0 ? Exact(digits * pow10(decimal.scale)) : Exact(digits, pow10(-decimal.scale));
    return decimal.negative ? Exact(-value) : value;
}

std::string formatGeneral(const Exact& value) {
    if (value.is_zero())
        return "0";
    const BigInt& numerator = boost::multiprecision::numerator(value);
    const BigInt& denominator = boost::multiprecision::denominator(value);
    if (numerator.sign() < 0)
        return formatMagnitude(BigInt(-numerator), denominator, true);
    return formatMagnitude(numerator, denominator, false);
}

std::string formatGeneral(Extended value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return formatGeneral(toExact(value));
}

std::string formatGeneral(std::int64_t value) { return formatGeneral(Exact(value)); }

std::int32_t textToInt32(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        throwInvalidInteger(text);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            throwInvalidInteger(text);
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            throwInvalidInteger(text);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        throwInvalidInteger(text);
    return static_cast<std::int32_t>(value);
}

std::int64_t truncToInt64(Extended value) {
    if (!std::isfinite(value))
        throwInvalidOperation();
    const Extended whole = std::trunc(value);
    // Both bounds are exact in a 64-bit significand.
    constexpr auto lowest = static_cast<Extended>(std::numeric_limits<std::int64_t>::min());
    constexpr auto highest = static_cast<Extended>(std::numeric_limits<std::int64_t>::max());
    if (whole < lowest || whole > highest)
        throwInvalidOperation();
    return static_cast<std::int64_t>(whole);
}

std::int64_t truncToInt64(const Exact& value) {
    const BigInt whole = boost::multiprecision::numerator(value) / boost::multiprecision::denominator(value);
    if (whole < std::numeric_limits<std::int64_t>::min() || whole > std::numeric_limits<std::int64_t>::max())
        throwInvalidOperation();
    return whole.convert_to<std::int64_t>();
}

Exact toExact(Extended value) {
    if (!std::isfinite(value))
        throwInvalidOperation();
    if (value == 0)
        return 0;
    int exponent = 0;
    const Extended fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    exponent -= kSignificandBits;
    while ((significand & 1u) == 0) {
        significand >>= 1;
        ++exponent;
    }
    BigInt magnitude(significand);
    Exact result;
    if (exponent >= 0)
        result = Exact(magnitude << exponent);
    else
        result = Exact(magnitude, BigInt(1) << -exponent);
    return value < 0 ? Exact(-result) : result;
}

Extended checked(Extended value) {
    if (std::isnan(value))
        throwInvalidOperation();
    if (std::isinf(value))
        throwOverflow();
    return value;
}

Extended divide(Extended dividend, Extended divisor) {
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend))
            throwInvalidOperation();
        throwDivisionByZero();
    }
    return checked(dividend / divisor);
}

Extended heldAsDouble(Extended value) {
    // Halfway between the largest double and 2^1024: from here on, rounding to nearest gives infinity.
    static const Extended overflowEdge = std::ldexp(static_cast<Extended>((1ull << 54) - 1), 970);
    if (std::fabs(checked(value)) >= overflowEdge)
        throwOverflow();
    return static_cast<double>(value);
}

}  // namespace runtime
