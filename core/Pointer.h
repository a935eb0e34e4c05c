#pragma once
// The program's own pointer, in world units. Written by PointerStep once per
// tick (and the few others named below); read by the panel and every effect.
#include <cstdint>

extern double MouseX, MouseY;    // 0..WorldWidth, 0..WorldHeight; y grows upward
extern double MouseDX, MouseDY;  // last step's movement; MouseDY counts DOWNWARD
extern int32_t PrevRawPointerX, PrevRawPointerY;
extern int32_t RawPointerX, RawPointerY;  // running sums; ResetWorld sets them too
extern bool LeftDown, RightDown;          // ResetWorld clears them too
extern bool LeftPressed, RightPressed;    // a grabbed button box clears LeftPressed
extern bool BoxDragged;                   // written by ResetWorld and the button boxes
// Written by UpdatePanel and ResetWorld: the pointer is in the panel's
// zone, where no tool paints.
extern bool PointerOverPanel;
extern int32_t WheelDelta;

void PointerStep();

// The one rule by which every painting tool adds objects: the left button is
// held, no button box is being dragged, the pointer is off the panel, and the
// tool is selected. Painting ignores the kind's switch and its allowed number.
bool MayPaint(int32_t tool);

// Where a painted object starts: near the pointer, flung with its movement.
struct TThrow {
    double X, Y, VX, VY;
};
// Draws two random numbers, x then y: within spread / 2 of the pointer.
TThrow NearPointer(double spread);
// Draws four random numbers, in the order x, y, vx, vy: within spread / 2 of
// the pointer, moving at up to half a unit plus the pointer's movement
// divided by slowdown.
TThrow ThrowFromPointer(double spread, double slowdown);
