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
    // A step down is judged by the first frames after it against the last
    // ones before: a world the child is painting grows heavier by the
    // second, and later frames would make the step look useless. The very
    // first frame at a new size makes its buffer.
    if (judgeStepDown_ && drawSeconds > 0 && ++drawnSinceStep_ > 1) drawnAfter_ += drawSeconds;
    if (judgeStepDown_ && drawnSinceStep_ == 1 + JudgedFrames) {
        judgeStepDown_ = false;
        if (drawnAfter_ / JudgedFrames > (1 - LeastGain) * drawnAbove_) {
            noLowerThan_ = level_ - 1;
            barredDraw_ = drawnAbove_;
            noLowerUntil_ = now + noGainWait_;
            noGainWait_ *= 2;
            Step(now, true);
            return;
        }
    }
    // A whole second of frames at this size, before it is judged.
    if (now - since_ < 1.0) return;
    const int frames = int(last_.size());
    if (frames < LeastFrames) {
        // A bar set while the frames cost little tells nothing of a world
        // that has since grown heavy.
        const bool barredFor = now < noLowerUntil_ && level_ >= noLowerThan_;
        const bool lifted = barredFor && MeanDraw() >= HeavierBy * barredDraw_;
        if (level_ + 1 < Scales.size() && (!barredFor || lifted)) {
            if (lifted) noLowerUntil_ = -1;
            Step(now, false);
        }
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

// Of the last few frames drawn: the world may have changed within the
// second, and the latest frames show what it costs now.
double TFieldScaler::MeanDraw() const {
    double draw = 0;
    size_t drawn = 0;
    for (auto s = last_.rbegin(); s != last_.rend() && drawn < JudgedFrames; ++s)
        if (s->Draw > 0) {
            draw += s->Draw;
            ++drawn;
        }
    return drawn > 0 ? draw / double(drawn) : 0;
}

void TFieldScaler::Step(double now, bool up) {
    if (up) {
        --level_;
        lastUp_ = now;
    } else {
        drawnAbove_ = MeanDraw();
        judgeStepDown_ = drawnAbove_ > 0;
        drawnSinceStep_ = 0;
        drawnAfter_ = 0;
        ++level_;
        // Down again soon after a step up: the guess was wrong here, so the
        // next one waits longer.
        if (now - lastUp_ < 3.0) upWait_ = std::min(upWait_ * 2, 64.0);
    }
    since_ = now;
    last_.clear();
}
