#include "game/FieldScale.h"

#include <algorithm>

void TFieldScaler::Frame(double now, double drawSeconds) {
    // A pause in the frames (the window hidden or left), beyond the time
    // the last frame and the ticks after it took, tells nothing of what
    // drawing costs: the count starts again.
    if (!last_.empty() && now - last_.back().At - last_.back().Draw - ticks_ > 0.5) {
        last_.clear();
        since_ = now;
    }
    if (since_ < 0) since_ = now;
    last_.push_back({now, drawSeconds, ticks_});
    ticks_ = 0;
    while (last_.front().At <= now - 1.0) last_.pop_front();
    // A whole second of frames at this size, before it is judged.
    if (now - since_ < 1.0) return;
    const int frames = int(last_.size());
    if (frames < LeastFrames) {
        if (level_ + 1 < Scales.size()) Step(now, false);
        return;
    }
    if (level_ == 0 || now - since_ < upWait_) return;
    double draw = 0, ticks = 0;
    for (const Sample& s : last_) {
        draw += s.Draw;
        ticks += s.Ticks;
    }
    const double grow = Scales[level_ - 1] / Scales[level_];
    if (ticks + draw * grow * grow <= MostBusyAfterStepUp) Step(now, true);
}

void TFieldScaler::Step(double now, bool up) {
    if (up) {
        --level_;
        lastUp_ = now;
    } else {
        ++level_;
        // Down again soon after a step up: the guess was wrong here, so the
        // next one waits longer.
        if (now - lastUp_ < 3.0) upWait_ = std::min(upWait_ * 2, 64.0);
    }
    since_ = now;
    last_.clear();
}
