#pragma once
// The resolution the window's playfield is drawn at. Where the machine
// cannot draw a frame for every tick (the last second showed fewer than 40),
// the field is drawn smaller and scaled up, a step at a time; it steps back
// up only once the frames it would cost leave the machine plenty of time, so
// it never swings between two sizes. A step down that made frames no
// cheaper (the cost was not in the playfield's pixels), as the frames just
// before and after it tell, is taken back, and not tried again for a while,
// twice as long each time, unless the frames grow much dearer meanwhile.
// Renderer state, never world state.
#include <array>
#include <cstddef>
#include <deque>

class TFieldScaler {
public:
    static constexpr std::array<double, 5> Scales = {1.0, 0.75, 0.5, 0.375, 0.25};
    // Fewer frames than this in a second: a step down.
    static constexpr int LeastFrames = 40;
    // A step up is taken when the frames at the larger size would still
    // leave this share of each second free, as far as the time spent now
    // tells (drawing taken to grow with the pixels).
    static constexpr double MostBusyAfterStepUp = 0.6;
    // A step down must take this much off the time a frame takes to draw,
    // as the frames just before and just after it tell.
    static constexpr double LeastGain = 0.05;
    static constexpr size_t JudgedFrames = 4;
    // Once frames take this many times longer to draw than when a step down
    // was taken back, the world has changed: steps down are tried again.
    static constexpr double HeavierBy = 1.5;

    // The loop asked for a frame at `now` (seconds): drawn, taking
    // `drawSeconds` up to the swap, or skipped as unchanged (0).
    void Frame(double now, double drawSeconds);
    // A process tick took this long.
    void Tick(double seconds) { ticks_ += seconds; }
    double Scale() const { return Scales[level_]; }
    size_t Level() const { return level_; }

private:
    struct Sample {
        double At, Draw, Ticks;
    };
    void Step(double now, bool up);
    double MeanDraw() const;  // of the latest frames drawn

    std::deque<Sample> last_;  // the frames of the last second
    double ticks_ = 0;         // since the last frame
    double since_ = -1;        // when the frames at this size began
    double lastUp_ = -1e9;
    double upWait_ = 2;  // seconds at a size before a step up
    size_t level_ = 0;
    double drawnAbove_ = 0;      // frames' mean drawing time before the last step down
    bool judgeStepDown_ = false;  // that step is yet to show what it gained
    size_t drawnSinceStep_ = 0;
    double drawnAfter_ = 0;  // the judged frames' drawing times, summed
    double noLowerUntil_ = -1;    // not below this level before then
    size_t noLowerThan_ = 0;
    double noGainWait_ = 30;  // doubles with every step down taken back
    double barredDraw_ = 0;   // frames' drawing time above the step taken back
};
