#include "graphics/CellShapes.h"

#include <algorithm>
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

std::vector<CellOutline> OutlineCell(const AlphaPyramid& alpha, int32_t grid, int32_t cell, int32_t lastLevel) {
    const int32_t w = alpha.Width(0), h = alpha.Height(0);
    const int32_t column = cell % grid, row = (cell / grid) % grid;
    // The cell in texels of the base level; its bottom row counts from t = 0.
    const double cw = double(w) / grid, ch = double(h) / grid;
    const double x0 = column * cw, x1 = x0 + cw;
    const double y0 = h - (row + 1) * ch, y1 = y0 + ch;
    // A texel's weight is above zero while a sample is less than a texel of
    // its level from its centre. Outlines reach a quarter texel further, to
    // keep clear of rounding in the rasteriser and the sampler.
    constexpr double Reach = 1.25;
    struct Box {
        double X0, Y0, X1, Y1;
    };
    std::vector<Box> reached;
    // A side is hot where a sample on it can take alpha. Its pixels are
    // the whole cell's to decide: the outline keeps that side, corner to
    // corner, so that the rasteriser draws the very edge the cell has. Other
    // sides are kept clear of by the quarter texel.
    bool hot[4] = {};  // left, right, bottom, top
    std::vector<CellOutline> outlines;
    lastLevel = std::clamp(lastLevel, 0, alpha.Levels() - 1);
    for (int32_t level = 0; level <= lastLevel; ++level) {
        const double sx = double(w) / alpha.Width(level), sy = double(h) / alpha.Height(level);
        auto showsAny = [&](Span columns, Span rows) {
            for (int32_t j = rows.First; j <= rows.Last; ++j)
                for (int32_t i = columns.First; i <= columns.Last; ++i)
                    if (alpha.Shows(level, i, j)) return true;
            return false;
        };
        // Texels whose centres lie less than a texel from a line.
        auto near = [](double at, double size) { return Between(at / size - 1.5, at / size + 0.5); };
        const Span across = Between(x0 / sx - 1.5, x1 / sx + 0.5), up = Between(y0 / sy - 1.5, y1 / sy + 0.5);
        hot[0] = hot[0] || showsAny(near(x0, sx), up);
        hot[1] = hot[1] || showsAny(near(x1, sx), up);
        hot[2] = hot[2] || showsAny(across, near(y0, sy));
        hot[3] = hot[3] || showsAny(across, near(y1, sy));

        const Span columns = Between(x0 / sx - Reach - 0.5, x1 / sx + Reach - 0.5);
        const Span rows = Between(y0 / sy - Reach - 0.5, y1 / sy + Reach - 0.5);
        for (int32_t j = rows.First; j <= rows.Last; ++j) {
            int32_t first = columns.Last + 1, last = columns.First - 1;
            for (int32_t i = columns.First; i <= columns.Last; ++i)
                if (alpha.Shows(level, i, j)) {
                    first = std::min(first, i);
                    last = i;
                }
            if (first <= last)
                reached.push_back({(first + 0.5 - Reach) * sx, (j + 0.5 - Reach) * sy, (last + 0.5 + Reach) * sx,
                                   (j + 0.5 + Reach) * sy});
        }

        const double inset = 0.25;
        const double bx0 = hot[0] ? x0 : x0 + inset, bx1 = hot[1] ? x1 : x1 - inset;
        const double by0 = hot[2] ? y0 : y0 + inset, by1 = hot[3] ? y1 : y1 - inset;
        std::vector<Point> corners;
        for (const Box& b : reached) {
            const double left = std::max(b.X0, bx0), right = std::min(b.X1, bx1);
            const double bottom = std::max(b.Y0, by0), top = std::min(b.Y1, by1);
            if (left < right && bottom < top)
                corners.insert(corners.end(), {{left, bottom}, {right, bottom}, {right, top}, {left, top}});
        }
        CellOutline& outline = outlines.emplace_back();
        if (corners.empty()) continue;
        if (hot[0]) corners.insert(corners.end(), {{x0, y0}, {x0, y1}});
        if (hot[1]) corners.insert(corners.end(), {{x1, y0}, {x1, y1}});
        if (hot[2]) corners.insert(corners.end(), {{x0, y0}, {x1, y0}});
        if (hot[3]) corners.insert(corners.end(), {{x0, y1}, {x1, y1}});
        std::vector<Point> hull = Hull(std::move(corners));
        if (hull.size() < 3) continue;
        Simplify(hull, x0, y0, x1, y1);
        for (const Point& p : hull)
            outline.push_back(
                {float(std::clamp((p.X - x0) / cw, 0.0, 1.0)), float(std::clamp((p.Y - y0) / ch, 0.0, 1.0))});
    }
    return outlines;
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
