#pragma once
// Cells of square sprite sheets, and text in the program's bitmap font.
// Strings are Windows-1250 bytes.
#include <cstdint>
#include <string_view>

struct TgaImage;

// Written by the host before drawing (tests switch it off to compare): a
// sprite drawn blended fills only the outline of what its cell can show.
// The immediate path always fills the whole cell.
extern bool TightSprites;

// Outlines every cell of the picture just loaded into the slot, for the
// filter it is drawn with; once, as the pictures load.
void OutlineCells(int32_t slot, const TgaImage& image, bool mipmapped);

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize);
// align 1 centres the string on x, 2 puts its last character there, anything
// else its first.
void DrawFontText(std::string_view text, uint8_t align, double x, double y, double halfSize);
