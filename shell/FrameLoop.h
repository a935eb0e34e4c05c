#pragma once
// One process tick (1/60 s of the world) and one render frame.

void ProcessTick();
void ProcessAll();
void TitleCountdown();
// Draws the world and swaps buffers; changes nothing in the world but the
// world size, which follows the window.
void RenderFrame();
void RenderAll();
