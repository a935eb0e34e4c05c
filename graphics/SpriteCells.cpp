#include "graphics/SpriteCells.h"

#include "graphics/Batch.h"
#include "graphics/UnitTex.h"
#include "text/FontCharset.h"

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
