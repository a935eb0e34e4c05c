#include "core/Pointer.h"

#include "core/InputSource.h"
#include "core/Random.h"
#include "core/World.h"

double MouseX = 0, MouseY = 0;
double MouseDX = 0, MouseDY = 0;
int32_t PrevRawPointerX = 0, PrevRawPointerY = 0;
int32_t RawPointerX = 0, RawPointerY = 0;
bool LeftDown = false, RightDown = false;
bool LeftPressed = false, RightPressed = false;
bool BoxDragged = false;
bool PointerOverPanel = false;
int32_t WheelDelta = 0;

namespace {
// The running sums wrap like the 32-bit counters they are, in unsigned
// arithmetic, where wrapping is defined.
int32_t WrapAdd(int32_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void ButtonStep(int b, bool& down, bool& pressed) {
    if (Inp->LastButtonEventDown(b) > 0) {
        pressed = !down;
        down = true;
    }
    if (Inp->LastButtonEventUp(b) > 0) {
        down = false;
        pressed = false;
    }
}
}

void PointerStep() {
    PrevRawPointerX = RawPointerX;
    PrevRawPointerY = RawPointerY;
    const int64_t stepX = 2 * int64_t(Inp->MotionX()), stepY = 2 * int64_t(Inp->MotionY());
    RawPointerX = WrapAdd(RawPointerX, stepX);
    RawPointerY = WrapAdd(RawPointerY, stepY);
    // The step itself, not the counters' change: a tick's motion of more
    // than 2^30 counts would come out of their change wrapped round.
    MouseDX = double(stepX);
    MouseDY = double(stepY);
    MouseX += MouseDX;
    MouseY -= MouseDY;
    WheelDelta = Inp->WheelValue();
    if (MouseX < 0) MouseX = 0;
    if (MouseX >= WorldWidth) MouseX = WorldWidth;
    if (MouseY < 0) MouseY = 0;
    if (MouseY >= WorldHeight) MouseY = WorldHeight;
    ButtonStep(0, LeftDown, LeftPressed);
    ButtonStep(1, RightDown, RightPressed);
}

bool MayPaint(int32_t tool) { return LeftDown && !BoxDragged && !PointerOverPanel && CurrentTool == tool; }

TThrow NearPointer(double spread) {
    TThrow t{};
    t.X = MouseX + (Random() - 0.5) * spread;
    t.Y = MouseY + (Random() - 0.5) * spread;
    return t;
}

TThrow ThrowFromPointer(double spread, double slowdown) {
    TThrow t = NearPointer(spread);
    t.VX = (Random() - 0.5) + MouseDX / slowdown;
    // MouseDY counts downward.
    t.VY = (Random() - 0.5) - MouseDY / slowdown;
    return t;
}
