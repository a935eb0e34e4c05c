#pragma once
// The part of a sprite cell that can show: a convex polygon around every
// texel whose alpha can reach a sample inside the cell under the texture's
// filter. Drawn blended, the rest of the cell's quad fetches alpha 0 and
// leaves the picture as it was, so filling it is wasted.
#include <cstddef>
#include <cstdint>
#include <vector>

// A corner in the cell: U across (texture s), V up (texture t), 0 to 1.
struct CellCorner {
    float U, V;
};
// Empty when nothing of the cell can show.
using CellOutline = std::vector<CellCorner>;

// Which texels have any alpha, at every mipmap level a box filter builds
// from them (a texel of a level is clear only where all four below it are).
// Sides must be powers of two; rows in texture order (row 0 at t = 0).
class AlphaPyramid {
public:
    AlphaPyramid(const uint8_t* alpha, size_t step, int32_t width, int32_t height);
    int32_t Levels() const { return int32_t(levels_.size()); }
    // Wraps as GL_REPEAT does.
    bool Shows(int32_t level, int32_t x, int32_t y) const;
    int32_t Width(int32_t level) const { return levels_[size_t(level)].Width; }
    int32_t Height(int32_t level) const { return levels_[size_t(level)].Height; }

private:
    struct Level {
        int32_t Width, Height;
        std::vector<uint8_t> Shows;
    };
    std::vector<Level> levels_;
};

// At most this many corners: each one more is a triangle more to set up.
constexpr size_t MostCellCorners = 8;

// The outlines of cell `cell` of a grid x grid sheet (cells numbered across,
// then down from the top, wrapping past the last row): the one at [k] for a
// bilinear filter that reads levels 0 to k, up to lastLevel.
std::vector<CellOutline> OutlineCell(const AlphaPyramid& alpha, int32_t grid, int32_t cell, int32_t lastLevel);

// Twice the polygon's area, in cells.
double OutlineArea2(const CellOutline& outline);

// One way to fill what can show of a cell: the convex outline as a polygon,
// or a strip of bands stacked up the cell (or across it) whose rows narrow
// and widen with what shows, given as a quad strip takes its corners: each
// row's two ends, row after row. A strip follows a shape the outline has to
// cover whole, such as one that shows only at the middle of a side, at the
// cost of more triangles.
struct CellFill {
    bool Strip = false;
    std::vector<CellCorner> Corners;
    double Area = 0;        // in cells
    int32_t Triangles = 0;  // the rasteriser sets up
};

// The ways to fill cell `cell` for a filter reading levels 0 to k, at [k]:
// the outline first, then strips with more and more bands, none both larger
// and of more triangles than another. Empty at [k] when nothing can show.
std::vector<std::vector<CellFill>> CellFills(const AlphaPyramid& alpha, int32_t grid, int32_t cell, int32_t lastLevel);
