// The program's one random generator: uniform draws in [0, 1), reseeded from the
// clock at fixed points of the game.
#pragma once

#include <cstdint>

namespace app {

// A uniform number r with 0 <= r < 1.
double Rnd();
// Int(r * n) for a fresh draw: a whole number 0 to n - 1.
int32_t RndInt(int32_t n);
// Reseeds from a number (the clock's time of day or seconds since midnight).
void Randomize(double seed);
// Reseeds from the time of day.
void RandomizeFromTimeOfDay();
// Reseeds from the whole seconds since midnight.
void RandomizeFromSecondsSinceMidnight();

// Tests fix the sequence: while set, reseeding is ignored.
void FixRandomSeed(uint64_t seed);
void ReleaseRandomSeed();

}  // namespace app
