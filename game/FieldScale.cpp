#include "game/FieldScale.h"

#include <algorithm>
#include <cmath>

namespace {
// Frames judged at a size, of the last second: the latest few for a step
// down, a few more for a step up.
constexpr size_t JudgedFrames = 5, LeastJudged = 3, JudgedUp = 8;
// Slow frames are judged sooner: one is enough after this long at a size.
constexpr double SlowJudged = 0.5;
// A step up at most four times the pixels, so a cost model gone stale
// cannot show many frames far too slow, and a quarter is two steps from full.
constexpr double MostGrowth = 4.0;
constexpr double TicksASecond = 60;
// Sizes whose pixels differ less than this tell the fixed part poorly.
constexpr double LeastSpread = 1.5;
// After a step down, up again only after this long or in a world this much
// lighter.
constexpr double SettleAfterDown = 1.0, LighterBy = 0.9;

double Pixels(double scale) { return scale * scale; }
}  // namespace

const std::array<double, TFieldScaler::Sizes> TFieldScaler::Scales = [] {
    std::array<double, Sizes> s{};
    for (size_t i = 0; i < Sizes; ++i) s[i] = i + 1 == Sizes ? 0.25 : std::pow(0.25, double(i) / double(Sizes - 1));
    return s;
}();

void TFieldScaler::Magnified(double cost) {
    magnifiedNow_ = cost;
    magnified_ += (cost - magnified_) * 0.2;
}

double TFieldScaler::MagnifyingAt(size_t level) const { return Scales[level] < 1 ? magnified_ : 0; }

void TFieldScaler::Tick(double cost) {
    // Weighed over the last few dozen ticks.
    tickCost_ += (cost - tickCost_) * 0.05;
}

double TFieldScaler::Judged() const {
    // A frame's work: no allocation.
    std::array<double, JudgedFrames> c{};
    const size_t n = std::min(here_.size(), JudgedFrames);
    for (size_t i = 0; i < n; ++i) c[i] = here_[here_.size() - n + i].Cost;
    std::nth_element(c.begin(), c.begin() + n / 2, c.begin() + n);
    return c[n / 2];
}

void TFieldScaler::Frame(double now, double cost) {
    if (cost <= 0) return;
    // The frames are judged without the magnifying, which no scale below 1
    // changes: it is added to what a size is expected to cost.
    cost = std::max(0.0, cost - (Scale() < 1 ? magnifiedNow_ : 0));
    magnifiedNow_ = 0;
    if (since_ < 0) since_ = now;
    // The first frame at a size also makes its buffer: it tells nothing.
    if (firstHere_) {
        firstHere_ = false;
        return;
    }
    here_.push_back({now, cost});
    while (here_.size() > JudgedUp || (here_.size() > 1 && here_.front().At < now - 1.0)) here_.pop_front();
    if (here_.size() < LeastJudged && now - since_ < SlowJudged) return;

    const double judged = Judged();
    const double pixels = Pixels(Scale());
    // The fixed part, from the frames on either side of the last change: the
    // world barely changed between them. It cannot be more than a frame costs.
    // Sizes too close together tell it poorly: a frame's cost varies more
    // than their difference.
    if (fitPending_ && std::max(pixels, pixelsBefore_) >= LeastSpread * std::min(pixels, pixelsBefore_)) {
        const double fitted = (costBefore_ * pixels - judged * pixelsBefore_) / (pixels - pixelsBefore_);
        fixed_ = std::clamp(fitted, 0.0, std::min(costBefore_, judged));
    }
    fitPending_ = false;
    fixed_ = std::min(fixed_, judged);
    if (firstJudged_ < 0) firstJudged_ = judged;

    // A second holds 30 frames and the 60 ticks.
    const double budget = (1 - TicksASecond * tickCost_) / LeastFrames;
    // The largest size whose frames would keep 30 with the margin, as a frame
    // here costing `here` tells; where none would, the largest nearly as fast
    // as the smallest.
    const auto largest = [&](double here) {
        const double perPixels = (here - fixed_) / pixels;
        const auto at = [&](size_t level) {
            return fixed_ + perPixels * Pixels(Scales[level]) + MagnifyingAt(level);
        };
        const double limit = std::max(UpMargin * budget, WorthBlurring * at(Sizes - 1));
        // Full size has no magnifying: it may cost less than the size below.
        size_t best = 0;
        while (best + 1 < Sizes && at(best) > limit) ++best;
        return best;
    };
    size_t best = level_;
    if (judged + MagnifyingAt(level_) > DownMargin * budget) {
        // Fewer than 30: down to the size that keeps them, or up where a
        // smaller field did not help.
        best = largest(judged);
    } else {
        // Up only as far as the dearest of the latest frames allows, so that
        // frames a little dearer or cheaper at random do not swing the size.
        // Just after a step down, the fit may have taken a world growing in
        // the meantime for a fixed cost: up again only once the world is
        // lighter, or after a moment, when the frames here have shown what
        // they cost.
        const bool justDown = now - downAt_ < SettleAfterDown && judged > LighterBy * firstJudged_;
        double dearest = 0, dearestLatest = 0;
        for (size_t i = 0; i < here_.size(); ++i) {
            dearest = std::max(dearest, here_[i].Cost);
            if (i + LeastJudged >= here_.size()) dearestLatest = std::max(dearestLatest, here_[i].Cost);
        }
        // The latest frames so cheap that twice their cost would allow a step
        // up need no more to tell it: a cleared field is sharp again soon.
        // Frames slowed by another program may never number eight in a
        // second: then the second's frames at this size, once there are a
        // few, are all there is to judge by.
        if (here_.size() >= LeastJudged && largest(2 * dearestLatest) < level_) dearest = dearestLatest;
        else if (here_.size() < JudgedUp && (here_.size() < LeastJudged || now - since_ < 1.0)) dearest = -1;
        if (!justDown && dearest >= 0) best = std::min(level_, largest(dearest));
    }
    while (best < level_ && Pixels(Scales[best]) > MostGrowth * pixels) ++best;
    if (best != level_) ChangeTo(best, now, judged);
}

void TFieldScaler::ChangeTo(size_t level, double now, double cost) {
    if (level > level_) downAt_ = now;
    firstJudged_ = -1;
    costBefore_ = cost;
    pixelsBefore_ = Pixels(Scale());
    fitPending_ = true;
    level_ = level;
    since_ = now;
    firstHere_ = true;
    here_.clear();
}
