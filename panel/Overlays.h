#pragma once
// The overlays drawn over every effect: the panel, the title screen, the
// lock's sign and the program's own cursor. They only read the world.
#include <array>
#include <cstdint>
#include <string>

#include "text/Translation.h"

// Icon cell drawn beside the pointer for each tool 0..10; cell 11 is the
// pointer picture itself.
extern const std::array<int32_t, 11> CursorCells;

struct TTitleLine {
    float R, G, B;
    TMessage Text;  // English; shown in the user's language
    double Y;
    double HalfSize;  // smaller only where the line would not fit
};
extern const std::array<TTitleLine, 7> TitleLines;
// The lines in the user's language, in the font's Windows-1250 bytes.
// Written by LoadTitleTexts at start-up, once the pictures are loaded.
extern std::array<std::string, 7> TitleTexts;
// A line below the title for the parent, shown only while the desktop keeps
// a refusal to let the toy hold the keys (KeysRefused, core/Host.h).
extern const TTitleLine KeysNotice;
extern std::string KeysNoticeText;  // written by LoadTitleTexts
void LoadTitleTexts();
// The half-size a line of length characters is drawn at: as the table says,
// unless that would run past the world's edges.
double TitleHalfSize(double halfSize, size_t length);

void DrawPanel();
void DrawTitleScreen();
// A padlock in the bottom-right corner for a few seconds after the panel is
// locked or unlocked, shut or open: for the adult, no text to read. Shut, it
// stands a ninth of the field's height.
void DrawLockSign();
void DrawCursor();
