#pragma once
// The two number worlds of the program and the conversions between them and text.
//
// Extended: binary floating point with a 64-bit significand (x87 double-extended), used where the
// calculators work in floating point on purpose. Exact: rationals, used for every money figure.
// All texts are UTF-8.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <boost/multiprecision/cpp_int.hpp>

namespace runtime {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have a 64-bit significand (x87 double-extended long double)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384, "Extended must have a 15-bit exponent");

using Exact = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

// Text to number. Accepted: optional blanks, optional sign, digits with at most one point (at least a
// digit or the point; "." alone is 0), optional exponent (E/e, optional sign, digits), optional blanks.
// Anything else, and a value beyond the extended range, raises Error("'text' is not a valid floating
// point value"). Huge exponents are rejected without building the number.
Extended textToExtended(std::string_view text);
Exact textToExact(std::string_view text);

// General format: 18 significant digits ties-to-even, then 15 half-up; fixed notation for a rounded
// magnitude in [0.0001, 10^15), else exponent form ("1E15", "1.23456789012346E15", "5E-6"); "0" for
// zero, never "-0".
std::string formatGeneral(Extended value);
std::string formatGeneral(const Exact& value);
std::string formatGeneral(std::int64_t value);

// Strict 32-bit integer conversion: optional sign and decimal digits only, in range; otherwise
// Error("'text' is not a valid integer value").
std::int32_t textToInt32(std::string_view text);

// Truncation toward zero to a signed 64-bit integer; Error("Invalid floating point operation") outside
// that range (and for NaN or infinity).
std::int64_t truncToInt64(Extended value);
std::int64_t truncToInt64(const Exact& value);

// Exact value of an extended number (every finite binary value is a dyadic rational).
Exact toExact(Extended value);

// Extended arithmetic with the run-time's errors instead of silent infinities and NaNs.
Extended divide(Extended dividend, Extended divisor);  // x/0 division by zero, 0/0 invalid operation
Extended checked(Extended value);                      // infinity -> overflow error, NaN -> invalid
Extended heldAsDouble(Extended value);                 // rounded to binary64 and read back; overflow error

}  // namespace runtime
