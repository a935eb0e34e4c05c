#pragma once
// The per-frame scene set-up, the background gradient and the shape drawer.
#include <cstdint>

enum : int32_t { ShapeRectangle = 0, ShapePolygon = 1, ShapeStar = 2, ShapeDisk = 3 };

// GL state that no frame changes, and the disk drawer's quadric: once, when
// the context has been made.
void InitGLState();
// The viewport over the window's drawable size; a height of 0 counts as 1.
void SetupViewport(int32_t width, int32_t height);
// Projection onto the world, lighting and the model matrix; first in every
// frame. Reads the world's size, never sets it.
void SetupScene();
// Starts a frame with what is pending drawn and the buffers cleared as the
// drawing path needs; EndFrame submits the frame and shows it.
void BeginFrame();
// The same for a frame whose background covers every pixel: drawn batched,
// nothing needs clearing first.
void BeginCoveredFrame();
// Waits for everything drawn so far to be in the buffer: what a frame costs,
// apart from any wait for the screen in the swap.
void FinishDrawing();
void EndFrame();
void DrawBackground();
// slot -1 draws untextured.
void DrawShape(int32_t kind, int32_t corners, int32_t slot, double sizeA, double sizeB);
