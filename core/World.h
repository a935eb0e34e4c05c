#pragma once
// The shared world's scalars: every one that more than one unit reads. Each
// line says who writes it. The kinds' lists are declared in their own units;
// game/Kinds.h puts them all back in their start state.
#include <cstdint>

// Written by SetWindowSize (start-up and resize, before the tick); drawing
// only reads them.
extern int32_t WorldWidth;   // always 800 once set
extern int32_t WorldHeight;  // trunc(800 * height / width)

// Written by ResetWorld and ProcessTick.
extern int32_t FrameCount;
// Written by ResetWorld and TitleCountdown; falls by 2 per tick to 0.
extern int32_t TitleTimer;

// Written by ResetWorld and the panel's actions. Indexed by TSwitch
// (core/Items.h).
extern bool EffectOn[10];
// Per panel item (TItem), 10..2000 in steps of 10.
extern int32_t EffectAmount[11];
// Top and bottom colours of the background gradient.
extern float PaintColor[3];
extern float PaintColorDark[3];
// The selected tool: a TItem whose item is selectable.
extern int32_t CurrentTool;
// The panel neither opens nor takes clicks: the top edge is playfield like
// the rest. Written by ResetWorld and SetPanelLocked (the adults' chord, or
// the platform at start-up).
extern bool PanelLocked;

// The window's drawable size in pixels (core/Host.h) and the world's size
// that follows from it. A window with no width (minimised) has no playfield
// to measure: the world keeps the size it had.
void SetWindowSize(int32_t width, int32_t height);

// Where a position (x, y) lies outside the playfield, its velocity is turned
// back in and its speed on that axis divided by damping; the position stays
// where it is, so a mover may stray a little past an edge.
void TurnBackIntoField(double x, double y, double& vx, double& vy, double damping);
// Where a position lies outside the playfield (or on its edge too, if
// edgeCounts), it is put back on the edge and its velocity turned back in,
// its speed on that axis divided by damping.
void BounceOffEdges(double& x, double& y, double& vx, double& vy, double damping, bool edgeCounts);

// Puts the scalars above, the pointer and the sound reports back in their
// start state; ResetWorld (game/Kinds.h) does this and empties every list.
void ResetWorldScalars(int32_t windowWidth, int32_t windowHeight);
