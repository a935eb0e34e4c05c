#include "graphics/SpriteCells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/CellShapes.h"
#include "graphics/UnitTex.h"
#include "text/FontCharset.h"

bool TightSprites = true;

namespace {
// Each corner beyond four is a triangle more for the rasteriser to set up,
// which costs about as much as filling this many pixels.
constexpr double PixelsPerTriangle = 150;

// The last mipmap level a trilinear filter reads for a quad spanning
// `texels` across `units` of the model on each axis, as it stands now. The
// filter's level of detail is the log of texels per pixel in the direction
// that has most; a renderer may estimate it up to a factor of the square
// root of two high, so that much more is allowed for.
int32_t LastLevelRead(double texelsX, double unitsX, double texelsY, double unitsY) {
    const double stretch = ModelLeastStretch();
    if (!(stretch > 0) || !(unitsX > 0) || !(unitsY > 0)) return INT32_MAX;
    const double texelsPerPixel = std::max(texelsX / unitsX, texelsY / unitsY) / stretch;
    const double lod = std::log2(texelsPerPixel * std::numbers::sqrt2);
    if (!(lod > 0)) return 0;
    // Levels floor(lod) and the one above it are blended.
    return lod < 64 ? int32_t(std::floor(lod)) + 1 : INT32_MAX;
}
}  // namespace

bool FillCellOutline(int32_t slot, int32_t cell, int32_t grid, double x0, double y0, double x1, double y1,
                     double s0, double t0, double s1, double t1) {
    if (!TightSprites || !BatchedDrawing || !DrawingBlended() || slot < 0 || slot >= SlotCount) return false;
    const SlotOutlines& sheet = SlotCellOutlines[slot];
    if (sheet.Grid != grid || grid <= 0 || cell < 0 || sheet.Texture != TextureSlots[slot]) return false;
    const std::vector<std::vector<CellFill>>& levels = sheet.Cells[size_t(cell % (grid * grid))];
    const double unitsX = std::fabs(x1 - x0), unitsY = std::fabs(y1 - y0);
    size_t level = 0;
    if (levels.size() > 1) {
        const int32_t last = LastLevelRead(sheet.Width * std::fabs(s1 - s0), unitsX,
                                           sheet.Height * std::fabs(t1 - t0), unitsY);
        level = std::min(size_t(std::max(last, 0)), levels.size() - 1);
    }
    const std::vector<CellFill>& ways = levels[level];
    if (!ways.empty()) {
        // The whole cell is two triangles; the cheapest way wins, its
        // pixels and its triangles' set-up counted alike.
        const double pixels = unitsX * unitsY * ModelPixelArea();
        const CellFill* cheapest = nullptr;
        double least = pixels;
        for (const CellFill& way : ways) {
            const double cost = pixels * way.Area + PixelsPerTriangle * (way.Triangles - 2);
            if (cost < least) {
                least = cost;
                cheapest = &way;
            }
        }
        if (!cheapest) return false;
        BeginPrimitive(cheapest->Strip ? Primitive::QuadStrip : Primitive::Polygon, slot);
        // Corners on the cell's sides are placed as the whole cell places
        // its own, so that the rasteriser cuts those sides alike.
        auto along = [](float f, double lo, double hi) { return f == 0 ? lo : f == 1 ? hi : lo + (hi - lo) * double(f); };
        for (const CellCorner& p : cheapest->Corners) {
            TexCoord(along(p.U, s0, s1), along(p.V, t0, t1));
            Vertex(along(p.U, x0, x1), along(p.V, y0, y1));
        }
        EndPrimitive();
    }
    // Blended, whatever lies outside the outline adds nothing.
    return true;
}

void DrawSpriteCell(int32_t cell, int32_t slot, int32_t gridSize, double x, double y, double halfSize) {
    const int32_t n = gridSize;
    const int32_t c = cell % n, r = cell / n;
    const double s0 = double(c) / n;
    const double t0 = 1.0 - double(r) / n - 1.0 / n;
    const double s1 = s0 + 1.0 / n;
    const double t1 = t0 + 1.0 / n;
    const double h = halfSize;
    if (FillCellOutline(slot, cell, n, x - h, y - h, x + h, y + h, s0, t0, s1, t1)) {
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
