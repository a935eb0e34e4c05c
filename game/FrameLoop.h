#pragma once
// One process tick (1/60 s of the world) and one render frame.

void ProcessTick();
void ProcessAll();
void TitleCountdown();
// Draws the world and swaps buffers; changes nothing in the world.
void RenderFrame();
// The same without the swap, the playfield drawn at `fieldScale` times the
// window's resolution and scaled up to it (1: exactly as RenderFrame).
void DrawFrame(double fieldScale);
void RenderAll();
// The window's frame, its playfield at the resolution the machine keeps up
// with (MIGOTEK_FULL_RESOLUTION yes: always the window's own; the tests
// that compare pictures set it). An empty world's picture is made only of the pointer,
// the panel, the title, the colours and the size: while none of them has
// changed since the last frame drawn, drawing again would show the same
// picture, so nothing is drawn.
void RenderChangedFrame();
// The window lost its picture (exposed, resized): the next changed frame draws.
void ForgetDrawnFrame();
// With MIGOTEK_FRAME_STATS yes, a line on standard error with the wall-clock
// time a frame was shown; the start-up names its first ones.
void NoteShown(const char* what);
// With MIGOTEK_FRAME_STATS yes, which way the frames are drawn and on which
// OpenGL: once, when the context has been set up.
void NoteDrawing();
