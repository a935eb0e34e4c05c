#include "core/Random.h"

#include <chrono>
#include <random>

namespace {
// mt19937_64's sequence is fixed by the C++ standard, so a seed means the
// same draws on every compiler.
std::mt19937_64 Generator{0};
}

void RandomSeed(uint64_t seed) { Generator.seed(seed); }

void RandomSeedFromClock() {
    RandomSeed(static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^
               static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double Random() {
    // 53 random bits make every double in [0, 1) on a grid of 2^-53.
    return static_cast<double>(Generator() >> 11) * 0x1.0p-53;
}

int32_t Random(int32_t n) {
    if (n <= 0) return 0;
    // Random() < 1, so the product is below n and truncates into 0..n-1.
    return static_cast<int32_t>(Random() * n);
}
