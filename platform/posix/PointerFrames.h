#pragma once
// Tells, frame by frame of a Wayland pointer, a mouse's counts from a
// pointing device's place (a tablet, a pen, a virtual machine's or a remote
// desktop's pointer), from what the compositor sent in the frame: the
// pointer's motion on the window and the relative pointer's motion. Values
// come in the protocol's fixed point, 256 to a unit.
#include <cstdint>

class PointerFrames {
public:
    struct TMotion {
        enum Kind : uint8_t { None, Counts, Position };
        Kind What;
        double X, Y;
    };
    // Whether the compositor has the relative pointer: without it nothing
    // tells a mouse. Whether it is of the wlroots family, which sends a
    // pointing device's motion as relative motion too.
    void SetCompositor(bool relativePointer, bool wlroots) {
        relativePointer_ = relativePointer;
        wlroots_ = wlroots;
    }
    // The pointer came onto the window there, or left it.
    void Enter(int32_t x, int32_t y);
    void Leave();
    void Motion(int32_t x, int32_t y);
    void Relative(int32_t dx, int32_t dy, int32_t dxUnaccelerated, int32_t dyUnaccelerated);
    // The frame's end: the motion to hand on, if any.
    TMotion End();

private:
    TMotion Counts(double dx, double dy);
    void TellPointing(int32_t fromX, int32_t fromY);
    void Clear();

    bool relativePointer_ = true, wlroots_ = false;
    bool pointing_ = false;
    bool moved_ = false, relativeSeen_ = false, accelerated_ = false;
    int32_t x_ = 0, y_ = 0;
    int32_t lastX_ = 0, lastY_ = 0;
    // A frame's steps, summed wide: each may be near the fixed point's limit.
    int64_t dx_ = 0, dy_ = 0;
    double dxUnaccelerated_ = 0, dyUnaccelerated_ = 0;
    double fractionX_ = 0, fractionY_ = 0;
};
