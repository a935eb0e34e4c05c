#pragma once
// One process tick (1/60 s of the world) and one render frame.

void ProcessTick();
void ProcessAll();
void TitleCountdown();
// Draws the world and swaps buffers; changes nothing in the world.
void RenderFrame();
void RenderAll();
// The window's frame. An empty world's picture is made only of the pointer,
// the panel, the title, the colours and the size: while none of them has
// changed since the last frame drawn, drawing again would show the same
// picture, so nothing is drawn.
void RenderChangedFrame();
// The window lost its picture (exposed, resized): the next changed frame draws.
void ForgetDrawnFrame();
