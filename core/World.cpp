/*
 * Holds the world's shared scalars, derives the playfield's size from the window and turns movers
 * back at its edges. The edge functions read WorldWidth and WorldHeight, which stay 0 until
 * SetWindowSize has seen a positive width. ResetWorldScalars restores the rest but leaves that
 * size alone.
 */
#include "core/World.h"

#include <cmath>

#include "core/Host.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Sounds.h"

int32_t WorldWidth = 0;
int32_t WorldHeight = 0;
int32_t FrameCount = 0;
// The start values here and below are written out again in ResetWorldScalars; change both
// together.
int32_t TitleTimer = 1000;
bool EffectOn[10] = {};
int32_t EffectAmount[11] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
float PaintColor[3] = {0.5f, 0.7f, 0.4f};
float PaintColorDark[3] = {0.3f, 0.4f, 0.2f};
int32_t CurrentTool = 0;
bool PanelLocked = false;

void SetWindowSize(int32_t width, int32_t height) {
    ClientWidth = width;
    ClientHeight = height;
    // Only the divisor changes, ClientHeight keeps the 0. A 1000 by 500 window has aspect 2 and a
    // world height of 400.
    if (height == 0) height = 1;
    if (width <= 0) return;
    WorldWidth = 800;
    const double aspect = double(width) / double(height);
    WorldHeight = TruncInt(800.0 / aspect);
}

// fabs sets the direction instead of flipping it, so a mover still outside on the next call keeps
// heading inward. With damping above 1 each such call slows it again.
void TurnBackIntoField(double x, double y, double& vx, double& vy, double damping) {
    if (x < 0) vx = std::fabs(vx) / damping;
    if (x > WorldWidth) vx = -std::fabs(vx) / damping;
    if (y < 0) vy = std::fabs(vy) / damping;
    if (y > WorldHeight) vy = -std::fabs(vy) / damping;
}

// With damping 2, x = -3 and vx = -4 become x = 0 and vx = 2. A mover resting exactly on an edge
// is touched only if edgeCounts.
void BounceOffEdges(double& x, double& y, double& vx, double& vy, double damping, bool edgeCounts) {
    const double w = WorldWidth, h = WorldHeight;
    if (x < 0 || (edgeCounts && x == 0)) {
        x = 0;
        vx = std::fabs(vx) / damping;
    }
    if (x > w || (edgeCounts && x == w)) {
        x = w;
        vx = -std::fabs(vx) / damping;
    }
    if (y < 0 || (edgeCounts && y == 0)) {
        y = 0;
        vy = std::fabs(vy) / damping;
    }
    if (y > h || (edgeCounts && y == h)) {
        y = h;
        vy = -std::fabs(vy) / damping;
    }
}

void ResetWorldScalars(int32_t windowWidth, int32_t windowHeight) {
    SoundsForget();
    FrameCount = 0;
    // The raw counters start at the window's centre while MouseX and MouseY start at 0;
    // PointerStep adds the same motion to both but never derives one from the other.
    RawPointerX = windowWidth / 2;
    RawPointerY = windowHeight / 2;
    PrevRawPointerX = PrevRawPointerY = 0;
    MouseX = MouseY = MouseDX = MouseDY = 0;
    LeftDown = RightDown = LeftPressed = RightPressed = false;
    BoxDragged = false;
    PointerOverPanel = false;
    WheelDelta = 0;
    for (bool& on : EffectOn) on = false;
    for (int32_t& a : EffectAmount) a = 100;
    PaintColor[0] = 0.5f, PaintColor[1] = 0.7f, PaintColor[2] = 0.4f;
    PaintColorDark[0] = 0.3f, PaintColorDark[1] = 0.4f, PaintColorDark[2] = 0.2f;
    TitleTimer = 1000;
    CurrentTool = 0;
    PanelLocked = false;
}
