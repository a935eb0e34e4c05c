#pragma once
// The resolution the window's playfield is drawn at: the largest that keeps
// 30 frames a second. A frame costs nearly a fixed part plus a part that
// grows with the field's pixels, and below full size the magnifying, timed
// apart; the fixed part is found by comparing the frames just before and
// just after a change of size, the other from the latest frames alone, so
// the size follows a world that grows or lightens within a few frames and
// nothing holds it small or large for long. Frames are judged by their own
// cost (on a software renderer, processor time), not by how many are shown:
// another program that slows the machine down does not shrink the field. A
// smaller field that draws no faster is not kept: it would only blur.
// Renderer state, never world state.
#include <array>
#include <cstddef>
#include <deque>

class TFieldScaler {
public:
    // From full size down to a quarter, each size up at most a quarter more
    // pixels than the one below.
    static constexpr size_t Sizes = 14;
    static const std::array<double, Sizes> Scales;
    static constexpr double LeastFrames = 30;
    // A larger size is taken when its frames would be this share of a
    // thirtieth of a second at most: noise in a frame's cost does not swing
    // the size between two neighbours.
    static constexpr double UpMargin = 0.85;
    // A step down is taken once frames cost this share of a thirtieth: their
    // own cost leaves out the display's part of showing them (copying the
    // frame to the screen), a few per cent of the frame. Far enough above
    // the step up's share that one step's change of cost cannot swing back.
    static constexpr double DownMargin = 0.95;
    // When no size keeps 30, the largest whose frames cost at most this many
    // times those of the smallest: a blurrier field must buy real speed.
    static constexpr double WorthBlurring = 1.1;

    // A frame began at `now` (seconds) and cost `cost` seconds of its own
    // (0: skipped as unchanged).
    void Frame(double now, double cost);
    // A process tick cost this long.
    void Tick(double cost);
    // Magnifying the field over the window cost this long in a frame: the
    // same at every scale below 1, nothing at 1.
    void Magnified(double cost);
    double Scale() const { return Scales[level_]; }
    size_t Level() const { return level_; }
    // Seconds a frame costs whatever the size, as fitted now.
    double FixedCost() const { return fixed_; }

private:
    struct Sample {
        double At, Cost;
    };
    double Judged() const;  // the cost of a frame at this size now
    double MagnifyingAt(size_t level) const;
    void ChangeTo(size_t level, double now, double cost);

    std::deque<Sample> here_;  // the latest frames at this size
    double since_ = -1;        // when the frames at this size began
    bool firstHere_ = true;    // the next frame makes the new size's buffer
    double fixed_ = 0;
    // The frames just before the last change, for the fixed part.
    double costBefore_ = 0, pixelsBefore_ = 0;
    bool fitPending_ = false;
    double downAt_ = -1e9;      // the last step down
    double firstJudged_ = -1;   // the first cost judged at this size
    double tickCost_ = 0;       // a tick's, lately
    double magnified_ = 0;      // the magnifying's, lately
    double magnifiedNow_ = 0;   // in the frame being drawn
    size_t level_ = 0;
};
