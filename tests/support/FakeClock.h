#pragma once
// A tick clock the test moves by hand. Needs nothing above the ground, so the
// ground's own tests can use it.
#include <cstdint>

#include "core/TickSource.h"

class FakeClock : public TickClock {
public:
    // Counts `frequency` a second, from one second in: a real counter is
    // well past zero when the program starts.
    explicit FakeClock(int64_t frequency) : now(frequency), frequency_(frequency) {}
    int64_t now;
    int64_t Counter() override { return now; }
    int64_t Frequency() override { return frequency_; }

private:
    int64_t frequency_;
};
