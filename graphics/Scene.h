#pragma once
// The per-frame scene set-up, the background gradient and the shape drawer.
#include <cstdint>

enum : int32_t { ShapeRectangle = 0, ShapePolygon = 1, ShapeStar = 2, ShapeDisk = 3 };

void SetupScene();
void DrawBackground();
// slot -1 draws untextured.
void DrawShape(int32_t kind, int32_t corners, int32_t slot, double sizeA, double sizeB);
