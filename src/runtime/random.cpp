#include "runtime/random.h"

namespace runtime {

// A 32-bit linear congruential generator (state × 134775813 + 1, modulo 2^32) starting from state 0.
// Random(n) scales the new state into 0 .. n-1 by taking the high 32 bits of state × n, which uses the
// good high bits of the state and is the same on every platform.
namespace {

std::uint32_t randomState = 0;

}  // namespace

std::int32_t Random(std::int32_t n) {
    randomState = randomState * 134775813u + 1u;
    if (n <= 0)
        return 0;
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(randomState) * static_cast<std::uint32_t>(n)) >> 32);
}

void resetRandomForTesting() { randomState = 0; }

}  // namespace runtime
