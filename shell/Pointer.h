#pragma once
// The program's own pointer, in world units. Written by PointerStep once per
// tick (and the few others named below); read by the panel and every effect.
#include <cstdint>

extern double MouseX, MouseY;    // 0..WorldWidth, 0..WorldHeight; y grows upward
extern double MouseDX, MouseDY;  // last step's movement; MouseDY counts DOWNWARD
extern int32_t PrevRawPointerX, PrevRawPointerY;
extern int32_t RawPointerX, RawPointerY;  // running sums; InitGame sets them too
extern bool LeftDown, RightDown;          // InitGame clears them too
extern bool LeftPressed, RightPressed;    // a grabbed button box clears LeftPressed
extern bool BoxDragged;                   // written by InitGame and the button boxes
extern int32_t WheelDelta;

void PointerStep();
