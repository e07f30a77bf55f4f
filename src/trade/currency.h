#pragma once
// Currency amounts: brick, gold, silver and copper (1 brick = 100 gold = 10,000 silver = 1,000,000
// copper), the copper value they compose to, and the digit split back into figures. Exact arithmetic.
#include <cstdint>
#include <string>

#include "runtime/number.h"

namespace trade {

using runtime::Exact;

inline constexpr std::int64_t kCopperPerBrick = 1'000'000;
inline constexpr std::int64_t kCopperPerGold = 10'000;
inline constexpr std::int64_t kCopperPerSilver = 100;

struct Figures {
    std::int64_t brick = 0;
    std::int64_t gold = 0;
    std::int64_t silver = 0;
    std::int64_t copper = 0;
    friend bool operator==(const Figures&, const Figures&) = default;
};

// brick × 1,000,000 + gold × 10,000 + silver × 100 + copper, taken as they are (no range check).
Exact compose(const Exact& brick, const Exact& gold, const Exact& silver, const Exact& copper);

// Figures of the magnitude, truncated at copper; on a negative value every non-zero figure is negated.
// A brick figure outside the signed 64-bit range raises "Invalid floating point operation".
Figures split(const Exact& copperValue);

// A figure as the boxes show it (general format: "-6", "0", "1.23456789012346E15").
std::string figureText(std::int64_t figure);

}  // namespace trade
