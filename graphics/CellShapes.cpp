#include "graphics/CellShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

AlphaPyramid::AlphaPyramid(const uint8_t* alpha, size_t step, int32_t width, int32_t height) {
    Level base{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (size_t i = 0; i < base.Shows.size(); ++i) base.Shows[i] = alpha[i * step] != 0;
    levels_.push_back(std::move(base));
    while (levels_.back().Width > 1 || levels_.back().Height > 1) {
        const Level& below = levels_.back();
        const int32_t w = std::max(below.Width / 2, 1), h = std::max(below.Height / 2, 1);
        Level up{w, h, std::vector<uint8_t>(size_t(w) * size_t(h))};
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t any = 0;
                for (int32_t dy = 0; dy < 2; ++dy)
                    for (int32_t dx = 0; dx < 2; ++dx) {
                        const int32_t bx = std::min(2 * x + dx, below.Width - 1);
                        const int32_t by = std::min(2 * y + dy, below.Height - 1);
                        any |= below.Shows[size_t(by) * size_t(below.Width) + size_t(bx)];
                    }
                up.Shows[size_t(y) * size_t(w) + size_t(x)] = any;
            }
        levels_.push_back(std::move(up));
    }
}

bool AlphaPyramid::Shows(int32_t level, int32_t x, int32_t y) const {
    const Level& l = levels_[size_t(level)];
    x %= l.Width;
    y %= l.Height;
    if (x < 0) x += l.Width;
    if (y < 0) y += l.Height;
    return l.Shows[size_t(y) * size_t(l.Width) + size_t(x)] != 0;
}

namespace {

struct Point {
    double X, Y;
};

double Cross(const Point& o, const Point& a, const Point& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// Counter-clockwise, no three corners in a line.
std::vector<Point> Hull(std::vector<Point> p) {
    // Points inside the polygon of the extremes in eight directions, or on
    // its sides between them, cannot be corners: most of a cell's thousands
    // go before the sort.
    if (p.size() > 64) {
        std::array<size_t, 8> at{};
        auto key = [](const Point& q, size_t d) {
            switch (d) {
                case 0: return q.X;
                case 1: return q.X + q.Y;
                case 2: return q.Y;
                case 3: return q.Y - q.X;
                case 4: return -q.X;
                case 5: return -q.X - q.Y;
                case 6: return -q.Y;
                default: return q.X - q.Y;
            }
        };
        for (size_t i = 1; i < p.size(); ++i)
            for (size_t d = 0; d < 8; ++d)
                if (key(p[i], d) > key(p[at[d]], d)) at[d] = i;
        std::vector<Point> ring;
        for (size_t d = 0; d < 8; ++d)
            if (ring.empty() || ring.back().X != p[at[d]].X || ring.back().Y != p[at[d]].Y) ring.push_back(p[at[d]]);
        if (ring.size() >= 3) {
            auto noCorner = [&](const Point& q) {
                for (size_t i = 0; i < ring.size(); ++i) {
                    if (ring[i].X == q.X && ring[i].Y == q.Y) return false;
                    if (Cross(ring[i], ring[(i + 1) % ring.size()], q) < 0) return false;
                }
                return true;
            };
            p.erase(std::remove_if(p.begin(), p.end(), noCorner), p.end());
        }
    }
    std::sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    p.erase(std::unique(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y; }),
            p.end());
    if (p.size() < 3) return p;
    std::vector<Point> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

// Fewer corners by replacing an edge with the meeting point of its two
// neighbours extended, which only ever takes in more area: the edge whose
// triangle adds least goes, while the point stays inside the cell. Corners
// that a sliver of area would remove go too: short edges and nearly straight
// corners make thin triangles, whose interpolated texture coordinates drift
// far from the whole cell's.
void Simplify(std::vector<Point>& p, double x0, double y0, double x1, double y1) {
    const double sliver = 0.01 * (x1 - x0) * (y1 - y0);
    for (;;) {
        const size_t n = p.size();
        double bestArea = INFINITY;
        size_t best = n;
        Point bestPoint{};
        for (size_t i = 0; i < n; ++i) {
            const Point& a = p[(i + n - 1) % n];
            const Point& b = p[i];
            const Point& c = p[(i + 1) % n];
            const Point& d = p[(i + 2) % n];
            // A cell corner ends a hot side, which must stay as it is.
            auto corner = [&](const Point& q) { return (q.X == x0 || q.X == x1) && (q.Y == y0 || q.Y == y1); };
            if (corner(b) || corner(c)) continue;
            // b + s (b - a) = c + u (c - d), s and u > 0
            const double ex = b.X - a.X, ey = b.Y - a.Y, fx = c.X - d.X, fy = c.Y - d.Y;
            const double det = ex * -fy - ey * -fx;
            if (std::fabs(det) < 1e-12) continue;
            const double gx = c.X - b.X, gy = c.Y - b.Y;
            const double s = (gx * -fy - gy * -fx) / det;
            const double u = (ex * gy - ey * gx) / det;
            if (!(s > 0 && u > 0)) continue;
            const Point m{b.X + s * ex, b.Y + s * ey};
            if (m.X < x0 || m.X > x1 || m.Y < y0 || m.Y > y1) continue;
            const double area = std::fabs(Cross(b, m, c));
            if (area < bestArea) {
                bestArea = area;
                best = i;
                bestPoint = m;
            }
        }
        if (best == n || (n <= MostCellCorners && bestArea > sliver)) return;
        p[best] = bestPoint;
        p.erase(p.begin() + std::ptrdiff_t((best + 1) % n));
    }
}

}  // namespace

namespace {
// Whole numbers strictly between lo and hi.
struct Span {
    int32_t First, Last;
};
Span Between(double lo, double hi) {
    return {int32_t(std::floor(lo)) + 1, int32_t(std::ceil(hi)) - 1};
}
}  // namespace

namespace {
struct Box {
    double X0, Y0, X1, Y1;
};

// What can show of one cell under a filter reading levels 0 to k, gathered
// level by level; in texels of the base level, y up from t = 0.
class CellReach {
public:
    CellReach(const AlphaPyramid& alpha, int32_t grid, int32_t cell)
        : alpha_(alpha), w_(alpha.Width(0)), h_(alpha.Height(0)), cw_(double(w_) / grid), ch_(double(h_) / grid) {
        const int32_t column = cell % grid, row = (cell / grid) % grid;
        x0_ = column * cw_;
        x1_ = x0_ + cw_;
        y0_ = h_ - (row + 1) * ch_;
        y1_ = y0_ + ch_;
    }

    void AddLevel(int32_t level) {
        const double sx = double(w_) / alpha_.Width(level), sy = double(h_) / alpha_.Height(level);
        auto showsAny = [&](Span columns, Span rows) {
            for (int32_t j = rows.First; j <= rows.Last; ++j)
                for (int32_t i = columns.First; i <= columns.Last; ++i)
                    if (alpha_.Shows(level, i, j)) return true;
            return false;
        };
        // Texels whose centres lie less than a texel from a line.
        auto near = [](double at, double size) { return Between(at / size - 1.5, at / size + 0.5); };
        const Span across = Between(x0_ / sx - 1.5, x1_ / sx + 0.5), up = Between(y0_ / sy - 1.5, y1_ / sy + 0.5);
        hot_[0] = hot_[0] || showsAny(near(x0_, sx), up);
        hot_[1] = hot_[1] || showsAny(near(x1_, sx), up);
        hot_[2] = hot_[2] || showsAny(across, near(y0_, sy));
        hot_[3] = hot_[3] || showsAny(across, near(y1_, sy));

        const Span columns = Between(x0_ / sx - Reach - 0.5, x1_ / sx + Reach - 0.5);
        const Span rows = Between(y0_ / sy - Reach - 0.5, y1_ / sy + Reach - 0.5);
        for (int32_t j = rows.First; j <= rows.Last; ++j) {
            int32_t first = columns.Last + 1, last = columns.First - 1;
            for (int32_t i = columns.First; i <= columns.Last; ++i)
                if (alpha_.Shows(level, i, j)) {
                    first = std::min(first, i);
                    last = i;
                }
            if (first <= last)
                reached_.push_back({(first + 0.5 - Reach) * sx, (j + 0.5 - Reach) * sy, (last + 0.5 + Reach) * sx,
                                    (j + 0.5 + Reach) * sy});
        }
    }

    // The convex polygon round everything reached; empty when nothing is.
    CellOutline Outline() const {
        CellOutline outline;
        // Hot all round, the outline is the cell's four sides.
        if (hot_[0] && hot_[1] && hot_[2] && hot_[3] && !reached_.empty()) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Box in = Inside();
        std::vector<Point> corners;
        for (const Box& b : reached_) {
            const double left = std::max(b.X0, in.X0), right = std::min(b.X1, in.X1);
            const double bottom = std::max(b.Y0, in.Y0), top = std::min(b.Y1, in.Y1);
            if (left < right && bottom < top)
                corners.insert(corners.end(), {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
        }
        if (corners.empty()) return outline;
        if (hot_[0]) corners.insert(corners.end(), {{x0_, y0_}, {x0_, y1_}});
        if (hot_[1]) corners.insert(corners.end(), {{x1_, y0_}, {x1_, y1_}});
        if (hot_[2]) corners.insert(corners.end(), {{x0_, y0_}, {x1_, y0_}});
        if (hot_[3]) corners.insert(corners.end(), {{x0_, y1_}, {x1_, y1_}});
        std::vector<Point> hull = Hull(std::move(corners));
        if (hull.size() < 3) return outline;
        Simplify(hull, x0_, y0_, x1_, y1_);
        for (const Point& p : hull) outline.push_back(Corner(p.X, p.Y));
        return outline;
    }

    // Strips of 1 to MostBands bands, stacked up the cell, or across it
    // when `acrossU`. A hot side along the strip would need corners in its
    // middle, which the rasteriser places a rounding off the cell's own
    // edge: with one, there are none.
    std::vector<CellFill> Strips(bool acrossU) const {
        std::vector<CellFill> strips;
        // In the strip's own axes: a runs along its rows, b up its bands.
        const bool hotSides = acrossU ? hot_[2] || hot_[3] : hot_[0] || hot_[1];
        if (hotSides) return strips;
        const bool hotStart = acrossU ? hot_[0] : hot_[2], hotEnd = acrossU ? hot_[1] : hot_[3];
        const Box in = Inside();
        const double a0 = acrossU ? in.Y0 : in.X0, a1 = acrossU ? in.Y1 : in.X1;
        // What is reached, clipped to the cell: along a from, to, along b from, to.
        std::vector<Box> boxes;
        double start = INFINITY, end = -INFINITY;
        for (const Box& r : reached_) {
            Box b = acrossU ? Box{r.Y0, r.X0, r.Y1, r.X1} : r;
            b.X0 = std::max(b.X0, a0);
            b.X1 = std::min(b.X1, a1);
            b.Y0 = std::max(b.Y0, acrossU ? in.X0 : in.Y0);
            b.Y1 = std::min(b.Y1, acrossU ? in.X1 : in.Y1);
            if (!(b.X0 < b.X1 && b.Y0 < b.Y1)) continue;
            boxes.push_back(b);
            start = std::min(start, b.Y0);
            end = std::max(end, b.Y1);
        }
        if (boxes.empty()) return strips;
        const double cellA0 = acrossU ? y0_ : x0_, cellA1 = acrossU ? y1_ : x1_;
        const double cellB0 = acrossU ? x0_ : y0_, cellB1 = acrossU ? x1_ : y1_;
        // A hot end is the cell's side, corner to corner.
        if (hotStart) start = cellB0;
        if (hotEnd) end = cellB1;

        // Bands are made of slots of equal height; each slot's reach.
        constexpr int32_t Slots = 32;
        std::array<double, Slots + 1> cut{};
        for (int32_t i = 0; i <= Slots; ++i) cut[size_t(i)] = start + (end - start) * i / Slots;
        cut[Slots] = end;
        std::array<double, Slots> lo, hi;
        lo.fill(INFINITY);
        hi.fill(-INFINITY);
        for (const Box& b : boxes)
            for (int32_t i = 0; i < Slots; ++i)
                if (b.Y0 < cut[size_t(i) + 1] && b.Y1 > cut[size_t(i)]) {
                    lo[size_t(i)] = std::min(lo[size_t(i)], b.X0);
                    hi[size_t(i)] = std::max(hi[size_t(i)], b.X1);
                }
        // The box of slots i to j - 1 together, as area: area[i][j].
        std::array<std::array<double, Slots + 1>, Slots> area{};
        for (int32_t i = 0; i < Slots; ++i) {
            double l = INFINITY, r = -INFINITY;
            for (int32_t j = i + 1; j <= Slots; ++j) {
                l = std::min(l, lo[size_t(j - 1)]);
                r = std::max(r, hi[size_t(j - 1)]);
                area[size_t(i)][size_t(j)] = r > l ? (r - l) * (cut[size_t(j)] - cut[size_t(i)]) : 0.0;
            }
        }
        // Least area in at most n bands from slot i up: best[n][i], and
        // where its first band ends.
        std::vector<std::array<double, Slots + 1>> best(MostBands + 1);
        std::vector<std::array<int32_t, Slots + 1>> next(MostBands + 1);
        for (int32_t n = 0; n <= MostBands; ++n) {
            best[size_t(n)].fill(INFINITY);
            best[size_t(n)][Slots] = 0;
        }
        for (int32_t n = 1; n <= MostBands; ++n)
            for (int32_t i = Slots - 1; i >= 0; --i)
                for (int32_t j = i + 1; j <= Slots; ++j) {
                    const double a = area[size_t(i)][size_t(j)] + best[size_t(n - 1)][size_t(j)];
                    if (a < best[size_t(n)][size_t(i)]) {
                        best[size_t(n)][size_t(i)] = a;
                        next[size_t(n)][size_t(i)] = j;
                    }
                }
        for (const int32_t bands : {1, 2, 3, 4, 6, 8, 12, 16}) {
            if (bands > MostBands) break;
            std::vector<int32_t> at{0};
            for (int32_t n = bands; at.back() < Slots; --n) at.push_back(next[size_t(n)][size_t(at.back())]);
            const size_t count = at.size() - 1;
            if (!strips.empty() && strips.back().Triangles == int32_t(2 * count)) continue;
            // Each band's reach along a; a row spans the reach of the bands on
            // both its sides, so that the straight ends between rows hold it.
            std::vector<double> bl(count, INFINITY), br(count, -INFINITY);
            for (size_t k = 0; k < count; ++k)
                for (int32_t i = at[k]; i < at[k + 1]; ++i) {
                    bl[k] = std::min(bl[k], lo[size_t(i)]);
                    br[k] = std::max(br[k], hi[size_t(i)]);
                }
            CellFill strip;
            strip.Strip = true;
            double previousWidth = 0;
            for (size_t row = 0; row <= count; ++row) {
                double l = INFINITY, r = -INFINITY;
                if (row > 0) l = std::min(l, bl[row - 1]), r = std::max(r, br[row - 1]);
                if (row < count) l = std::min(l, bl[row]), r = std::max(r, br[row]);
                if (!(l <= r)) l = r = (a0 + a1) / 2;  // no reach on either side
                if ((row == 0 && hotStart) || (row == count && hotEnd)) l = cellA0, r = cellA1;
                const double b = cut[size_t(at[row])];
                for (const double a : {l, r}) strip.Corners.push_back(acrossU ? Corner(b, a) : Corner(a, b));
                if (row > 0) strip.Area += (previousWidth + (r - l)) / 2 * (b - cut[size_t(at[row - 1])]);
                previousWidth = r - l;
            }
            strip.Area /= (cellA1 - cellA0) * (cellB1 - cellB0);
            strip.Triangles = int32_t(2 * count);
            strips.push_back(std::move(strip));
        }
        return strips;
    }

private:
    // A texel's weight is above zero while a sample is less than a texel of
    // its level from its centre. Outlines reach a quarter texel further, to
    // keep clear of rounding in the rasteriser and the sampler.
    static constexpr double Reach = 1.25;
    static constexpr int32_t MostBands = 16;

    // A side is hot where a sample on it can take alpha. Its pixels are
    // the whole cell's to decide: a fill keeps that side, corner to corner,
    // so that the rasteriser draws the very edge the cell has. Other sides
    // are kept clear of by the quarter texel.
    Box Inside() const {
        constexpr double inset = 0.25;
        return {hot_[0] ? x0_ : x0_ + inset, hot_[2] ? y0_ : y0_ + inset, hot_[1] ? x1_ : x1_ - inset,
                hot_[3] ? y1_ : y1_ - inset};
    }
    CellCorner Corner(double x, double y) const {
        return {float(std::clamp((x - x0_) / cw_, 0.0, 1.0)), float(std::clamp((y - y0_) / ch_, 0.0, 1.0))};
    }

    const AlphaPyramid& alpha_;
    int32_t w_, h_;
    double cw_, ch_;
    double x0_, x1_, y0_, y1_;  // the cell in texels of the base level
    bool hot_[4] = {};          // left, right, bottom, top
    std::vector<Box> reached_;
};
}  // namespace

std::vector<CellOutline> OutlineCell(const AlphaPyramid& alpha, int32_t grid, int32_t cell, int32_t lastLevel) {
    CellReach reach(alpha, grid, cell);
    std::vector<CellOutline> outlines;
    lastLevel = std::clamp(lastLevel, 0, alpha.Levels() - 1);
    for (int32_t level = 0; level <= lastLevel; ++level) {
        reach.AddLevel(level);
        outlines.push_back(reach.Outline());
    }
    return outlines;
}

std::vector<std::vector<CellFill>> CellFills(const AlphaPyramid& alpha, int32_t grid, int32_t cell, int32_t lastLevel) {
    CellReach reach(alpha, grid, cell);
    std::vector<std::vector<CellFill>> fills;
    lastLevel = std::clamp(lastLevel, 0, alpha.Levels() - 1);
    for (int32_t level = 0; level <= lastLevel; ++level) {
        reach.AddLevel(level);
        std::vector<CellFill>& ways = fills.emplace_back();
        CellOutline outline = reach.Outline();
        if (outline.empty()) continue;
        const double area = OutlineArea2(outline) / 2;
        const int32_t triangles = int32_t(outline.size()) - 2;
        ways.push_back({false, std::move(outline), area, triangles});
        for (const bool acrossU : {false, true})
            for (CellFill& strip : reach.Strips(acrossU)) ways.push_back(std::move(strip));
        // A way both larger and of more triangles than another is never the
        // cheaper one to fill.
        std::vector<CellFill> kept;
        for (const CellFill& f : ways) {
            const bool worse = std::any_of(ways.begin(), ways.end(), [&](const CellFill& g) {
                return &g != &f && g.Area <= f.Area && g.Triangles <= f.Triangles &&
                       (g.Area < f.Area || g.Triangles < f.Triangles || &g < &f);
            });
            if (!worse) kept.push_back(f);
        }
        ways = std::move(kept);
    }
    return fills;
}

double OutlineArea2(const CellOutline& outline) {
    double a = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const CellCorner& p = outline[i];
        const CellCorner& q = outline[(i + 1) % outline.size()];
        a += double(p.U) * q.V - double(q.U) * p.V;
    }
    return a;
}
