#pragma once
// Cells of square sprite sheets, and text in the program's bitmap font.
// Strings are Windows-1250 bytes.
#include <cstdint>
#include <string_view>

// Written by the host before drawing (tests switch it off to compare): a
// sprite drawn blended fills only the outline of what its cell can show.
// The immediate path always fills the whole cell.
extern bool TightSprites;

// Fills, blended, only what can show of cell `cell` of the slot's grid x grid
// sheet, drawn on the quad whose corners (x0, y0) and (x1, y1) take the
// texture coordinates (s0, t0) and (s1, t1). False, drawing nothing, when
// the whole quad is to be filled instead: drawn straight to OpenGL or
// unblended, a picture without outlines, or too small on screen for its
// fewer pixels to outweigh its extra triangles.
bool FillCellOutline(int32_t slot, int32_t cell, int32_t grid, double x0, double y0, double x1, double y1,
                     double s0, double t0, double s1, double t1);

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize);
// align 1 centres the string on x, 2 puts its last character there, anything
// else its first.
void DrawFontText(std::string_view text, uint8_t align, double x, double y, double halfSize);
