#pragma once
// The program's one random generator. The program seeds it from the clock at
// start-up; tests and the replay tool seed it themselves, so that the same seed
// and the same input give the same world.
#include <cstdint>

void RandomSeed(uint64_t seed);
void RandomSeedFromClock();
// A real in [0, 1).
double Random();
// An integer in 0..n-1; 0 when n <= 0.
int32_t Random(int32_t n);
