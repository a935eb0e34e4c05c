#include "platform/posix/PointerFrames.h"

#include <cmath>

namespace {
double Units(int64_t fixed) { return double(fixed) / 256.0; }
// Surface units a mouse at the compositor's plain speed does not cover in
// one step: libinput leaves a mouse unaccelerated up to some 3 to 6 units a
// step of 8 ms, whatever speed is set.
constexpr double FarStep = 32;
}  // namespace

// The pointer's way is counted from where it came in.
void PointerFrames::Enter(int32_t x, int32_t y) {
    x_ = lastX_ = x;
    y_ = lastY_ = y;
}

void PointerFrames::Leave() { Clear(); }

void PointerFrames::Motion(int32_t x, int32_t y) {
    moved_ = true;
    x_ = x;
    y_ = y;
}

void PointerFrames::Relative(int32_t dx, int32_t dy, int32_t dxUnaccelerated, int32_t dyUnaccelerated) {
    relativeSeen_ = true;
    dx_ += dx;
    dy_ += dy;
    dxUnaccelerated_ += Units(dxUnaccelerated);
    dyUnaccelerated_ += Units(dyUnaccelerated);
    accelerated_ = accelerated_ || dx != dxUnaccelerated || dy != dyUnaccelerated;
}

// A frame whose pointer motion came with relative motion was a mouse's (or
// a touchpad's): its unaccelerated counts, as SDL's relative mode gave
// them, whole counts and the fractions carried over. Relative motion alone
// is a mouse pushing at the window's edge. Pointer motion alone came from a
// device that points.
PointerFrames::TMotion PointerFrames::End() {
    const int32_t fromX = lastX_, fromY = lastY_;
    lastX_ = x_;
    lastY_ = y_;
    TMotion motion{TMotion::None, 0, 0};
    if (!relativePointer_) {
        // Nothing tells a mouse here (cage has no relative pointer): the
        // pointer's own way stands for its counts, as SDL took it.
        if (moved_) motion = Counts(Units(int64_t(x_) - fromX), Units(int64_t(y_) - fromY));
    } else if (!relativeSeen_) {
        if (moved_) motion = {TMotion::Position, Units(x_), Units(y_)};
    } else {
        if (wlroots_) TellPointing(fromX, fromY);
        if (pointing_ && moved_)
            motion = {TMotion::Position, Units(x_), Units(y_)};
        else
            motion = Counts(dxUnaccelerated_, dyUnaccelerated_);
    }
    Clear();
    return motion;
}

PointerFrames::TMotion PointerFrames::Counts(double dx, double dy) {
    double wholeX = 0, wholeY = 0;
    fractionX_ = std::modf(dx + fractionX_, &wholeX);
    fractionY_ = std::modf(dy + fractionY_, &wholeY);
    if (wholeX == 0 && wholeY == 0) return {TMotion::None, 0, 0};
    return {TMotion::Counts, wholeX, wholeY};
}

// The wlroots compositors send a pointing device's motion as relative
// motion too: the way from the pointer's last place to the new one,
// unaccelerated, as a mouse the compositor does not accelerate would give
// it. Only a mouse moves otherwise (an accelerated step), and only a
// pointing device moves far in one step without acceleration (a mouse that
// fast is accelerated, but on the flat profile), or sends its place again
// unmoved. A step the pointer did not follow was a mouse's pushing at the
// window's edge, where a mouse taken for a pointing device soon goes. What
// moved last so is taken for the device in use.
void PointerFrames::TellPointing(int32_t fromX, int32_t fromY) {
    if (accelerated_) {
        pointing_ = false;
        return;
    }
    const bool still = dx_ == 0 && dy_ == 0;
    const bool followed = moved_ ? int64_t(x_) - fromX == dx_ && int64_t(y_) - fromY == dy_ : still;
    if (!followed) {
        pointing_ = false;
        return;
    }
    if (!moved_) {
        pointing_ = true;
        return;
    }
    const double stepX = Units(dx_), stepY = Units(dy_);
    if (stepX * stepX + stepY * stepY >= FarStep * FarStep) pointing_ = true;
}

void PointerFrames::Clear() {
    moved_ = relativeSeen_ = accelerated_ = false;
    dx_ = dy_ = 0;
    dxUnaccelerated_ = dyUnaccelerated_ = 0;
}
