#include "graphics/SpriteCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/CellShapes.h"
#include "graphics/UnitTex.h"
#include "text/FontCharset.h"

bool TightSprites = true;

namespace {
// Sprite sheets are cut into 8 x 8 cells.
constexpr int32_t SheetGrid = 8;

// Written as the pictures load, read while drawing: per slot, the outline of
// each cell for bilinear filtering of the base level, and the texture they
// were made from. Empty for a slot drawn with mipmaps or without alpha: its
// sprites fill their whole cells, as do those of any other texture put into
// the slot.
std::array<std::vector<CellOutline>, SlotCount> Outlines;
// Per slot and cell: how many pixels the whole cell must cover on screen
// before its outline is filled instead. Each corner beyond four is a
// triangle more for the rasteriser to set up, which costs about as much as
// filling this many pixels.
constexpr double PixelsPerTriangle = 150;
std::array<std::vector<double>, SlotCount> LeastPixels;
std::array<GLuint, SlotCount> OutlinedTexture{};
}  // namespace

void OutlineCells(int32_t slot, const TgaImage& image, bool mipmapped) {
    std::vector<CellOutline>& outlines = Outlines[size_t(slot)];
    outlines.clear();
    OutlinedTexture[size_t(slot)] = TextureSlots[slot];
    const auto powerOfTwo = [](int32_t n) { return n > 0 && (n & (n - 1)) == 0; };
    // Mipmaps of a sprite sheet reach across the cells; sides that are not
    // powers of two are scaled before they are mipmapped.
    if (mipmapped || image.BitsPerPixel != 32 || !powerOfTwo(image.Width) || !powerOfTwo(image.Height) ||
        image.Width < SheetGrid || image.Height < SheetGrid)
        return;
    const AlphaPyramid alpha(image.Pixels.data() + 3, 4, image.Width, image.Height);
    std::vector<double>& least = LeastPixels[size_t(slot)];
    least.clear();
    for (int32_t cell = 0; cell < SheetGrid * SheetGrid; ++cell) {
        outlines.push_back(OutlineCell(alpha, SheetGrid, cell, 0).front());
        const CellOutline& o = outlines.back();
        const double saved = 1 - OutlineArea2(o) / 2;
        const double triangles = std::max(0.0, double(o.size()) - 4);
        least.push_back(saved > 0 ? PixelsPerTriangle * triangles / saved : INFINITY);
    }
}

namespace {
// The outline to fill for this sprite, or null for the whole cell: a sprite
// drawn straight to OpenGL or unblended, of another texture than outlined,
// or too small on screen for its fewer pixels to outweigh its triangles.
const CellOutline* OutlineToFill(int32_t cell, int32_t slot, int32_t n, double halfSize) {
    if (!TightSprites || !BatchedDrawing || !DrawingBlended() || n != SheetGrid || cell < 0 || slot < 0 ||
        Outlines[size_t(slot)].empty() || OutlinedTexture[size_t(slot)] != TextureSlots[slot])
        return nullptr;
    const size_t at = size_t(cell % (n * n));
    const CellOutline& outline = Outlines[size_t(slot)][at];
    if (!outline.empty() && 4 * halfSize * halfSize * ModelPixelArea() < LeastPixels[size_t(slot)][at])
        return nullptr;
    return &outline;
}
}  // namespace

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize) {
    const int32_t n = gridSize;
    const int32_t c = cell % n, r = cell / n;
    const double s0 = double(c) / n;
    const double t0 = 1.0 - double(r) / n - 1.0 / n;
    const double s1 = s0 + 1.0 / n;
    const double t1 = t0 + 1.0 / n;
    const double h = halfSize;
    if (const CellOutline* outline = OutlineToFill(cell, slot, n, h)) {
        // Blended, whatever lies outside the outline adds nothing.
        if (outline->empty()) return;
        BeginPrimitive(Primitive::Polygon, slot);
        // Corners on the cell's sides are placed as the whole cell places
        // its own, so that the rasteriser cuts those sides alike.
        auto along = [](float f, double lo, double hi) { return f == 0 ? lo : f == 1 ? hi : lo + (hi - lo) * double(f); };
        for (const CellCorner& p : *outline) {
            TexCoord(along(p.U, s0, s1), along(p.V, t0, t1));
            Vertex(along(p.U, x - h, x + h), along(p.V, y - h, y + h));
        }
        EndPrimitive();
        // Shapes drawn without coordinates of their own take the last one
        // set, as the whole cell leaves it.
        TexCoord(s0, t1);
        return;
    }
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
