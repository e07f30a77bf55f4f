// The general format in both number worlds.
// - Extended values (every finite bit pattern): the text equals one built from the C library's exact
//   18-digit rounding (ties to even), rounded again to 15 digits half up.
// - Exact rationals: the text has the format's shape, lies within the two roundings of the value, and
//   reads back to the same text.
// - 64-bit integers: plain digits below 10^15, the same text as the exact value everywhere.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "runtime/number.h"

using fuzzing::require;
using runtime::BigInt;
using runtime::Exact;
using runtime::Extended;

namespace {

constexpr std::uint64_t k10e14 = 100'000'000'000'000ull;
constexpr std::uint64_t k10e15 = 1'000'000'000'000'000ull;

// Fixed notation from 0.0001 up to below 10^15, exponent notation otherwise.
std::string laidOut(bool negative, std::string figures, long decade) {
    while (figures.size() > 1 && figures.back() == '0')
        figures.pop_back();
    std::string text = negative ? "-" : "";
    if (decade >= -4 && decade < 15) {
        if (decade < 0)
            return text + "0." + std::string(static_cast<std::size_t>(-decade - 1), '0') + figures;
        const auto whole = static_cast<std::size_t>(decade) + 1;
        if (figures.size() <= whole)
            return text + figures + std::string(whole - figures.size(), '0');
        return text + figures.substr(0, whole) + "." + figures.substr(whole);
    }
    text += figures.substr(0, 1);
    if (figures.size() > 1)
        text += "." + figures.substr(1);
    return text + "E" + std::to_string(decade);
}

std::string expectedExtendedText(Extended value) {
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));  // "d.ddddddddddddddddde±x"
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
    long decade = std::strtol(std::strchr(buffer, 'e') + 1, nullptr, 10);
    std::uint64_t fifteen = std::stoull(digits.substr(0, 15));
    if (digits[15] >= '5')
        ++fifteen;
    if (fifteen == k10e15) {
        fifteen = k10e14;
        ++decade;
    }
    return laidOut(value < 0, std::to_string(fifteen), decade);
}

// Every finite x87 double-extended value: the explicit integer bit follows the exponent.
Extended extendedFrom(FuzzedDataProvider& input) {
    const auto significand = input.ConsumeIntegral<std::uint64_t>();
    const auto exponent = input.ConsumeIntegralInRange<std::uint16_t>(0, 0x7FFE);
    const bool negative = input.ConsumeBool();
    unsigned char bytes[sizeof(Extended)] = {};
    const std::uint64_t withIntegerBit =
        exponent == 0 ? significand & ~(1ull << 63) : significand | (1ull << 63);
    std::memcpy(bytes, &withIntegerBit, 8);
    const std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000u : 0u));
    std::memcpy(bytes + 8, &top, 2);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

BigInt bigFrom(FuzzedDataProvider& input, std::size_t maxBytes) {
    BigInt value = 0;
    for (const std::uint8_t byte :
         input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, maxBytes)))
        value = (value << 8) | byte;
    return value;
}

BigInt pow10(int n) { return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(n)); }

// Whether 10^power <= p / q, for positive integers, without building rationals (their gcd is slow).
bool powerAtMost(int power, const BigInt& p, const BigInt& q) {
    return power >= 0 ? pow10(power) * q <= p : q <= p * pow10(-power);
}

// Decimal exponent of the leading digit of the positive value p / q.
int decadeOf(const BigInt& p, const BigInt& q) {
    const auto bits = static_cast<double>(msb(p)) - static_cast<double>(msb(q));
    int decade = static_cast<int>(std::floor(bits * 0.30102999566398120));
    while (!powerAtMost(decade, p, q))
        --decade;
    while (powerAtMost(decade + 1, p, q))
        ++decade;
    return decade;
}

void checkShape(const std::string& text) {
    std::size_t i = text[0] == '-' ? 1 : 0;
    require(text != "-0" && i < text.size(), "no -0, no bare sign", text);
    std::size_t significant = 0;
    bool leading = true;
    const std::size_t mark = text.find('E');
    const std::string mantissa = text.substr(i, mark == std::string::npos ? std::string::npos : mark - i);
    for (const char c : mantissa) {
        if (c == '.')
            continue;
        require(c >= '0' && c <= '9', "mantissa digits", text);
        if (c != '0')
            leading = false;
        if (!leading)
            ++significant;
    }
    require(significant <= 15, "at most 15 significant digits", text);
    if (mantissa.find('.') != std::string::npos)
        require(mantissa.back() != '0' && mantissa.back() != '.', "no trailing zeros, no bare point", text);
}

void checkExact(const Exact& value) {
    const std::string text = runtime::formatGeneral(value);
    if (value == 0) {
        require(text == "0", "zero", text);
        return;
    }
    checkShape(text);
    const BigInt p = abs(boost::multiprecision::numerator(value));
    const BigInt& q = boost::multiprecision::denominator(value);
    if (std::abs(decadeOf(p, q)) > 4900)
        return;  // far out of the extended range its text does not read back
    const Exact back = runtime::textToExact(text);
    require(runtime::formatGeneral(back) == text, "exact general format reads back to itself", text);
    require((back < 0) == (value < 0), "sign kept", text);
    // 15 digits half up after 18 digits ties to even: within half a unit of the 15th digit plus half a
    // unit of the 18th, both counted at the decade of the rounded text (one more than the value's at most).
    // With the text r / s: 2 |r/s - p/q| <= 10^(d-14) + 10^(d-17), i.e. 2 |r q - p s| 10^(17-d) <= 1001 s q.
    const BigInt r = abs(boost::multiprecision::numerator(back));
    const BigInt& t = boost::multiprecision::denominator(back);
    const int d = decadeOf(r, t);
    const BigInt difference = abs(BigInt(r * q - p * t));
    const BigInt lhs = 2 * difference * (17 - d >= 0 ? pow10(17 - d) : BigInt(1));
    const BigInt rhs = 1001 * t * q * (17 - d < 0 ? pow10(d - 17) : BigInt(1));
    require(lhs <= rhs, "rounding error bound", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
        const Extended value = extendedFrom(input);
        const std::string text = runtime::formatGeneral(value);
        require(text == expectedExtendedText(value), "extended general format",
                text + " expected " + expectedExtendedText(value));
        checkExact(runtime::toExact(value));
        break;
    }
    case 1: {
        BigInt numerator = bigFrom(input, 48);
        BigInt denominator = bigFrom(input, 48);
        if (denominator == 0)
            denominator = 1;
        const int scale = input.ConsumeIntegralInRange<int>(-400, 400);
        if (scale >= 0)
            numerator *= pow10(scale);
        else
            denominator *= pow10(-scale);
        if (input.ConsumeBool())
            numerator = -numerator;
        checkExact(Exact(numerator, denominator));
        break;
    }
    default: {
        const auto value = input.ConsumeIntegral<std::int64_t>();
        const std::string text = runtime::formatGeneral(value);
        require(text == runtime::formatGeneral(Exact(value)), "integer and exact format agree", text);
        if (value > -static_cast<std::int64_t>(k10e15) && value < static_cast<std::int64_t>(k10e15))
            require(text == std::to_string(value), "plain digits below 10^15", text);
        break;
    }
    }
    return 0;
}
