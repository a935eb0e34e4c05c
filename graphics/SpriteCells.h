#pragma once
// Cells of square sprite sheets, and text in the program's bitmap font.
// Strings are Windows-1250 bytes.
#include <cstdint>
#include <string_view>

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize);
// align 1 centres the string on x, 2 puts its last character there, anything
// else its first.
void DrawFontText(std::string_view text, uint8_t align, double x, double y, double halfSize);
