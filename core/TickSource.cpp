#include "core/TickSource.h"

#include <cmath>

#include "core/Numeric.h"

TickSource::TickSource(TickClock& clock) : clock_(clock) {}

void TickSource::SetMayRender(bool on) {
    if (renderSuspended_) return;
    mayRender_ = on;
}

void TickSource::Deactivate() {
    if (mayRender_) {
        mayRender_ = false;
        renderSuspended_ = true;
    }
}

void TickSource::Activate() {
    if (renderSuspended_) {
        renderSuspended_ = false;
        mayRender_ = true;
        frameDue_ = true;
    }
}

int TickSource::Pass() {
    if (!mayRender_ && !mayProcess_) return 0;

    int64_t now = clock_.Counter();
    // The first pass measures from the moment the source was first used.
    if (!started_) {
        last_ = now;
        started_ = true;
    }
    int64_t elapsed = now - last_;
    last_ = now;

    // The elapsed time is quantised through a whole-number pass rate: that is
    // how the owed count advances, fractions and all.
    int64_t rate = elapsed <= 0 ? 2147483647
                                : RoundInt64(double(clock_.Frequency()) / double(elapsed));
    if (rate != 0)
        owed_ += double(FPS) / double(rate);
    else
        owed_ = 1.0;  // a gap of 2 s or more: one tick, and the fraction dropped
    if (owed_ > MaxTicksPerPass) owed_ = MaxTicksPerPass;

    if (mayRender_ && frameDue_) {
        if (OnRender) OnRender();
        frameDue_ = false;
    }
    int whole = TruncInt(owed_);
    int delivered = 0;
    if (mayProcess_) {
        const double tick = double(clock_.Frequency()) / FPS;
        const double owedAfter = owed_ - whole;
        for (int i = 0; i < whole; ++i) {
            tickEnd_ = now - RoundInt64((owedAfter + (whole - 1 - i)) * tick);
            if (OnProcess) OnProcess();
            ++delivered;
        }
    }
    owed_ -= whole;
    if (delivered > 0) frameDue_ = true;
    return delivered;
}

double TickSource::SecondsUntilNextTick() const {
    double left = 1.0 - owed_;
    return left > 0 ? left / FPS : 0;
}
