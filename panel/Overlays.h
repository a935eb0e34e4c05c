#pragma once
// The three overlays drawn over every effect: the panel, the title screen and
// the program's own cursor. They only read the world.
#include <array>
#include <cstdint>
#include <string_view>

// Icon cell drawn beside the pointer for each tool 0..10; cell 11 is the
// pointer picture itself.
extern const std::array<int32_t, 11> CursorCells;

struct TTitleLine {
    float R, G, B;
    std::string_view Text;  // Windows-1250 bytes
    double Y;
    double HalfSize;
};
extern const std::array<TTitleLine, 7> TitleLines;

void DrawPanel();
void DrawTitleScreen();
void DrawCursor();
