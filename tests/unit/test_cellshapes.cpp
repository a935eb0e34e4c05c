// Outlines and strips of sprite cells hold every sample point where a texel
// that shows can give weight under bilinear filtering of the levels they are
// made for, and keep whole every side where one can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/CellShapes.h"

namespace {

// Whether (x, y), in texels of the base level, lies inside the polygon or on
// its edge; corners in the cell's units.
bool Inside(const CellOutline& o, double x, double y, double x0, double y0, double cw, double ch) {
    const double u = (x - x0) / cw, v = (y - y0) / ch;
    for (size_t i = 0; i < o.size(); ++i) {
        const CellCorner& a = o[i];
        const CellCorner& b = o[(i + 1) % o.size()];
        const double cross = (double(b.U) - a.U) * (v - a.V) - (double(b.V) - a.V) * (u - a.U);
        if (cross < -1e-9) return false;
    }
    return !o.empty();
}

// Whether (u, v), in the cell's units, lies inside the fill or on its edge.
bool Covers(const CellFill& f, double u, double v) {
    auto inConvex = [&](const std::vector<CellCorner>& o) {
        bool left = true, right = true;
        for (size_t i = 0; i < o.size(); ++i) {
            const CellCorner& a = o[i];
            const CellCorner& b = o[(i + 1) % o.size()];
            const double cross = (double(b.U) - a.U) * (v - a.V) - (double(b.V) - a.V) * (u - a.U);
            left = left && cross >= -1e-9;
            right = right && cross <= 1e-9;
        }
        return left || right;
    };
    if (!f.Strip) return inConvex(f.Corners);
    for (size_t i = 0; i + 3 < f.Corners.size(); i += 2)
        if (inConvex({f.Corners[i], f.Corners[i + 1], f.Corners[i + 3], f.Corners[i + 2]})) return true;
    return false;
}

// Some texel of the level within a texel of the sample: its bilinear weight
// there is above zero.
bool SomeWeight(const AlphaPyramid& p, int32_t level, double x, double y) {
    const double size = double(p.Width(0)) / p.Width(level);
    const double lx = x / size - 0.5, ly = y / size - 0.5;
    const int32_t i = int32_t(std::floor(lx)), j = int32_t(std::floor(ly));
    const double fx = lx - i, fy = ly - j;
    for (int32_t dy = 0; dy < 2; ++dy)
        for (int32_t dx = 0; dx < 2; ++dx) {
            const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            if (w > 0 && p.Shows(level, i + dx, j + dy)) return true;
        }
    return false;
}

struct Sheet {
    int32_t Side, Grid;
    double Density;  // of blobs
    int32_t LastLevel;
};

TEST(CellShapes, OutlinesHoldEverySampleThatShows) {
    const Sheet sheets[] = {
        {64, 4, 0.002, 0},   // sparse blobs, bilinear
        {64, 4, 0.02, 0},    // dense blobs reaching across the cells
        {64, 1, 0.001, 3},   // one picture, mipmapped
        {128, 8, 0.0005, 0}, // mostly empty cells
    };
    std::mt19937 random(27);
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.Side * 100 + sheet.Grid);
        const int32_t n = sheet.Side;
        std::vector<uint8_t> alpha(size_t(n) * size_t(n));
        std::uniform_real_distribution<double> unit(0, 1);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                if (unit(random) < sheet.Density)
                    for (int32_t dy = 0; dy < 3; ++dy)
                        for (int32_t dx = 0; dx < 3; ++dx)
                            alpha[size_t((y + dy) % n) * size_t(n) + size_t((x + dx) % n)] = 200;
        const AlphaPyramid pyramid(alpha.data(), 1, n, n);
        const double cw = double(n) / sheet.Grid;
        for (int32_t cell = 0; cell < sheet.Grid * sheet.Grid; ++cell) {
            const std::vector<CellOutline> outlines = OutlineCell(pyramid, sheet.Grid, cell, sheet.LastLevel);
            const std::vector<std::vector<CellFill>> fills = CellFills(pyramid, sheet.Grid, cell, sheet.LastLevel);
            ASSERT_EQ(fills.size(), outlines.size());
            ASSERT_EQ(outlines.size(), size_t(sheet.LastLevel + 1));
            const double x0 = (cell % sheet.Grid) * cw, y0 = n - (cell / sheet.Grid + 1) * cw;
            for (int32_t last = 0; last <= sheet.LastLevel; ++last) {
                const CellOutline& o = outlines[size_t(last)];
                EXPECT_LE(o.size(), MostCellCorners);
                for (const CellCorner& c : o) {
                    EXPECT_TRUE(c.U >= 0 && c.U <= 1 && c.V >= 0 && c.V <= 1);
                }
                if (!o.empty()) {
                    EXPECT_GT(OutlineArea2(o), 0) << "counter-clockwise";
                }
                // Where a sample on a side can show, the outline keeps that
                // whole side: both its corners.
                auto has = [&](float u, float v) {
                    return std::any_of(o.begin(), o.end(), [&](const CellCorner& c) { return c.U == u && c.V == v; });
                };
                for (int32_t side = 0; side < 4; ++side) {
                    bool shows = false;
                    for (int32_t k = 1; k < 64; ++k) {
                        const double along = cw * k / 64;
                        const double x = side < 2 ? x0 + side * cw : x0 + along;
                        const double y = side < 2 ? y0 + along : y0 + (side - 2) * cw;
                        for (int32_t level = 0; level <= last; ++level) shows = shows || SomeWeight(pyramid, level, x, y);
                    }
                    if (!shows) continue;
                    const float u0 = side == 1 ? 1.0f : 0.0f, v0 = side == 3 ? 1.0f : 0.0f;
                    const float u1 = side == 0 ? 0.0f : 1.0f, v1 = side == 2 ? 0.0f : 1.0f;
                    EXPECT_TRUE(has(u0, v0) && has(u1, v1)) << "cell " << cell << " side " << side;
                    // Every other way keeps it whole too: both corners, and
                    // no corner between them, which the rasteriser would
                    // place a rounding off the cell's edge.
                    for (const CellFill& f : fills[size_t(last)]) {
                        int32_t ends = 0;
                        for (const CellCorner& c : f.Corners) {
                            const float across = side < 2 ? c.U : c.V, up = side < 2 ? c.V : c.U;
                            if (across != (side % 2 == 0 ? 0.0f : 1.0f)) continue;
                            EXPECT_TRUE(up == 0 || up == 1) << "cell " << cell << " side " << side;
                            ends |= up == 0 ? 1 : 2;
                        }
                        EXPECT_EQ(ends, 3) << "cell " << cell << " side " << side << " strip " << f.Strip;
                    }
                }
                // The outline comes first; nothing shows for all or for none.
                const std::vector<CellFill>& ways = fills[size_t(last)];
                ASSERT_EQ(ways.empty(), o.empty());
                if (!ways.empty()) {
                    EXPECT_FALSE(ways[0].Strip);
                    EXPECT_NEAR(ways[0].Area, OutlineArea2(o) / 2, 1e-6);
                }
                for (const CellFill& f : ways) {
                    for (const CellCorner& c : f.Corners) EXPECT_TRUE(c.U >= 0 && c.U <= 1 && c.V >= 0 && c.V <= 1);
                    if (f.Strip) {
                        EXPECT_TRUE(f.Corners.size() >= 4 && f.Corners.size() % 2 == 0);
                        EXPECT_EQ(f.Triangles, int32_t(f.Corners.size()) - 2);
                    }
                    EXPECT_GT(f.Area, 0);
                    EXPECT_LE(f.Area, 1 + 1e-9);
                    // None is both larger and of more triangles than another.
                    for (const CellFill& g : ways)
                        EXPECT_FALSE(&g != &f && g.Area <= f.Area && g.Triangles <= f.Triangles);
                }
                // Samples on a fine grid over the cell, edges included.
                const int32_t steps = 8 * int32_t(cw);
                for (int32_t sy = 0; sy <= steps; ++sy)
                    for (int32_t sx = 0; sx <= steps; ++sx) {
                        const double x = x0 + cw * sx / steps, y = y0 + cw * sy / steps;
                        bool shows = false;
                        for (int32_t level = 0; level <= last; ++level) shows = shows || SomeWeight(pyramid, level, x, y);
                        if (shows) {
                            ASSERT_TRUE(Inside(o, x, y, x0, y0, cw, cw)) << "cell " << cell << " at " << x << "," << y;
                            for (const CellFill& f : ways)
                                ASSERT_TRUE(Covers(f, (x - x0) / cw, (y - y0) / cw))
                                    << "cell " << cell << " at " << x << "," << y << " strip " << f.Strip << " of "
                                    << f.Triangles << " triangles";
                        }
                    }
            }
        }
    }
}

TEST(CellShapes, OutlinesReachAsFarAsTheLevelsTheyAreFor) {
    // A 16 x 16 sheet of 4 x 4 cells; texels 5 and 6 across and up show, in
    // the middle of cell 9 (the second across, the third down).
    std::vector<uint8_t> alpha(16 * 16, 0);
    for (int32_t y = 5; y < 7; ++y)
        for (int32_t x = 5; x < 7; ++x) alpha[size_t(y) * 16 + size_t(x)] = 255;
    const AlphaPyramid pyramid(alpha.data(), 1, 16, 16);
    // A texel and a quarter round the two: 3.5 of the cell's 4 each way.
    EXPECT_NEAR(OutlineArea2(OutlineCell(pyramid, 4, 9, 0)[0]), 2.0 * (3.5 / 4) * (3.5 / 4), 1e-6);
    // The next cell across is out of the base level's reach, not the next
    // level's; two cells over, only the third level's texels reach.
    const std::vector<CellOutline> next = OutlineCell(pyramid, 4, 10, 1);
    EXPECT_TRUE(next[0].empty());
    EXPECT_FALSE(next[1].empty());
    const std::vector<CellOutline> distant = OutlineCell(pyramid, 4, 11, 3);
    EXPECT_TRUE(distant[2].empty());
    EXPECT_FALSE(distant[3].empty());
}

}  // namespace
