#pragma once
// The program's one pseudo-random generator. It is never seeded, so each run draws the same sequence.
#include <cstdint>

namespace runtime {

// 0 .. n-1 for n > 0; 0 for n <= 0.
std::int32_t Random(std::int32_t n);

// Puts the generator back to its start state (tests only; the program never reseeds).
void resetRandomForTesting();

}  // namespace runtime
