/*
 * Turns window points into mouse counts, and fingers into button actions. Until SetSizes has given
 * a window with a size, QueueTo yields no counts. Counts come in through Queue or QueueTo and
 * leave through Took, so the pointer's coming place is x_, y_ moved by twice what is still queued.
 * The button half appends actions to the caller's vector, in the order they are to be played.
 */
#include "platform/PointerPlace.h"

#include <algorithm>

#include "core/Numeric.h"

namespace {
double Clamp(double v, double high) { return std::min(std::max(v, 0.0), high); }
}  // namespace

void PointerPlace::SetSizes(double windowWidth, double windowHeight, int32_t worldWidth, int32_t worldHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    worldWidth_ = worldWidth;
    worldHeight_ = worldHeight;
}

void PointerPlace::Queue(int32_t dx, int32_t dy) {
    queuedX_ += dx;
    queuedY_ += dy;
}

double PointerPlace::X() const { return Clamp(x_ + 2.0 * double(queuedX_), worldWidth_); }
double PointerPlace::Y() const { return Clamp(y_ - 2.0 * double(queuedY_), worldHeight_); }

// Measured from X() and Y(), so counts already queued are not asked for again; y is turned over,
// as the world's grows upward. With a window 800 wide on a world 1600 wide, x = 200 is world 400,
// and from X() = 100 that takes (400 - 100) / 2 = 150 counts.
PointerPlace::TCounts PointerPlace::QueueTo(double x, double y) {
    if (windowWidth_ <= 0 || windowHeight_ <= 0) return {0, 0};
    const double worldX = Clamp(x, windowWidth_) * worldWidth_ / windowWidth_;
    const double worldY = (1.0 - Clamp(y, windowHeight_) / windowHeight_) * worldHeight_;
    const TCounts c{RoundInt((worldX - X()) / 2.0), RoundInt((Y() - worldY) / 2.0)};
    Queue(c.X, c.Y);
    return c;
}

void PointerPlace::Took(int64_t dx, int64_t dy) {
    // The clamp at each call drops the overshoot: from x_ = 10, dx = -20 gives 0, not -30, and a
    // following dx = 5 gives 10.
    x_ = Clamp(x_ + 2.0 * double(dx), worldWidth_);
    y_ = Clamp(y_ - 2.0 * double(dy), worldHeight_);
    queuedX_ -= dx;
    queuedY_ -= dy;
}

void TouchButtons::Down(int64_t finger, double x, double y, std::vector<TAction>& out) {
    if (!firstDown_) {
        firstDown_ = true;
        first_ = finger;
        // The move goes before the press, so that the button goes down where the finger touched.
        out.push_back({TAction::MoveTo, 0, x, y});
        out.push_back({TAction::Press, 0, 0, 0});
    } else if (!secondDown_ && finger != first_) {
        secondDown_ = true;
        second_ = finger;
        out.push_back({TAction::Press, 1, 0, 0});
    }
}

void TouchButtons::Move(int64_t finger, double x, double y, std::vector<TAction>& out) {
    if (firstDown_ && finger == first_) out.push_back({TAction::MoveTo, 0, x, y});
}

void TouchButtons::Up(int64_t finger, std::vector<TAction>& out) {
    const bool first = firstDown_ && finger == first_;
    const bool second = secondDown_ && finger == second_;
    if (!first && !second) return;
    // Lifting either of the two ends the right button.
    if (secondDown_) out.push_back({TAction::Release, 1, 0, 0});
    // Cleared also when the first finger lifts: the second, if still down, then does nothing until
    // it is lifted and touches again.
    secondDown_ = false;
    if (first) {
        out.push_back({TAction::Release, 0, 0, 0});
        firstDown_ = false;
    }
}

void TouchButtons::Cancel(std::vector<TAction>& out) {
    if (secondDown_) out.push_back({TAction::Release, 1, 0, 0});
    if (firstDown_) out.push_back({TAction::Release, 0, 0, 0});
    Forget();
}

void TouchButtons::Forget() { firstDown_ = secondDown_ = false; }
