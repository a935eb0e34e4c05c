#include "graphics/SpriteCells.h"

#include "graphics/Batch.h"
#include "graphics/UnitTex.h"

int32_t GlyphCells(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'Z') return 10 + (b - 'A');
    if (b >= 'a' && b <= 'z') return 10 + (b - 'a');
    switch (b) {
        case '.': return 36;
        case ':': return 37;
        case ',': return 38;
        case '?': return 39;
        case '!': return 40;
        case 165: case 185: return 41;  // Ą ą
        case 198: case 230: return 42;  // Ć ć
        case 202: case 234: return 43;  // Ę ę
        case 163: case 179: return 44;  // Ł ł
        case 209: case 241: return 45;  // Ń ń
        case 211: case 243: return 46;  // Ó ó
        case 140: case 156: return 47;  // Ś ś
        case 143: case 159: return 48;  // Ź ź
        case 175: case 191: return 49;  // Ż ż
        case '-': return 50;
        case '/': return 51;
        case '@': return 52;
        case '+': return 53;
        case '=': return 54;
        case '(': return 55;
        case ')': return 56;
        case '[': return 57;
        case ']': return 58;
        case '\\': return 59;
        case '\'': return 60;
        case ';': return 61;
        case '`': return 62;
        default: return -1;
    }
}

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize) {
    const int32_t n = gridSize;
    const int32_t c = cell % n, r = cell / n;
    const double s0 = double(c) / n;
    const double t0 = 1.0 - double(r) / n - 1.0 / n;
    const double s1 = s0 + 1.0 / n;
    const double t1 = t0 + 1.0 / n;
    const double h = halfSize;
    BeginPrimitive(Primitive::Quads, slot);
    TexCoord(s0, t0);
    Vertex(x - h, y - h);
    TexCoord(s1, t0);
    Vertex(x + h, y - h);
    TexCoord(s1, t1);
    Vertex(x + h, y + h);
    TexCoord(s0, t1);
    Vertex(x - h, y + h);
    EndPrimitive();
}

void DrawFontText(std::string_view text, uint8_t align, double x, double y, double halfSize) {
    const double h = halfSize;
    // Every byte counts toward the width, line breaks and glyphless bytes too.
    const double len = double(text.size());
    if (align == 1) x -= (len - 1) * h;
    if (align == 2) x -= 2 * (len - 1) * h;
    PushModel();
    double sum = 0;
    for (char ch : text) {
        const uint8_t b = static_cast<uint8_t>(ch);
        const int32_t cell = GlyphCells(b);
        if (cell >= 0) DrawSpriteCell(cell, SlotFont, 8, x, y, h);
        if (b != 10) {
            MoveBy(2 * h, 0);
            sum += 2 * h;
        }
        if (b == 13) {  // CR: back to the line's start, one line down
            MoveBy(-sum, -2 * h);
            sum = 0;
        }
    }
    PopModel();
}
