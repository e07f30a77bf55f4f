#pragma once
// The program's one pseudo-random generator. It is never seeded, so each run draws the same sequence.
#include <cstdint>

namespace runtime {

// 0 .. n-1 for n > 0; 0 for n <= 0.
std::int32_t Random(std::int32_t n);

// A colour of three draws of Random(255), each 0 to 254: blue first, then green, then red. The notice
// label's colour cycling and the clicker's colour hints both draw it, from the same sequence.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};
Colour randomColour();

// Puts the generator back to its start state (tests only; the program never reseeds).
void resetRandomForTesting();

}  // namespace runtime
