#include "graphics/Batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "graphics/Submission.h"
#include "graphics/UnitTex.h"
#include "core/Host.h"
#include "core/Numeric.h"
#include "core/World.h"

bool BatchedDrawing = true;

namespace {

// The model matrix of the plane z = 0, kept in single precision and built
// with the same products OpenGL builds its own from, so that a vertex lands
// where the immediate path puts it.
struct Affine {
    float A = 1, B = 0, C = 0, D = 1, X = 0, Y = 0;  // x' = A x + C y + X, y' = B x + D y + Y
};

using BatchVertex = RunVertex;

// Runs are keyed by texture (the slots, then none) and blending.
constexpr int32_t PlainKey = SlotCount;
constexpr int32_t KeyCount = (SlotCount + 1) * 2;

// Indices are 16 bits wide, as OpenGL ES and WebGL take them: a run holds
// at most this many vertices, and a primitive that would take it past them
// starts a run of its own.
constexpr size_t MaxRunVertices = 65536;

struct Run {
    int32_t Key;
    std::vector<BatchVertex> Vertices;
    std::vector<uint16_t> Indices;  // triangles
};

// Overlap is judged on a grid of the playfield in world units; each cell
// holds the last run that drew into it.
constexpr int32_t GridCell = 16;

// Renderer state, never world state: written only while drawing.
struct Batch {
    Affine Model;
    std::vector<Affine> Stack;
    float Color[4] = {1, 1, 1, 1};
    float TexST[2] = {0, 0};  // as OpenGL's current texture coordinate
    bool Blend = false;

    Primitive Kind = Primitive::Quads;
    int32_t Slot = -1;
    std::vector<BatchVertex> Pending;  // the open primitive, in world units

    std::vector<Run> Runs;
    size_t RunsUsed = 0;
    int32_t LastRunOfKey[KeyCount] = {};  // run index + 1; 0 = none yet
    int32_t Columns = 0, Rows = 0;
    std::vector<int32_t> LastRunInCell;
} State;

void ClearRuns() {
    for (size_t i = 0; i < State.RunsUsed; ++i) {
        State.Runs[i].Vertices.clear();
        State.Runs[i].Indices.clear();
    }
    State.RunsUsed = 0;
    std::fill(std::begin(State.LastRunOfKey), std::end(State.LastRunOfKey), 0);
    std::fill(State.LastRunInCell.begin(), State.LastRunInCell.end(), -1);
}

// Cells a box covers, clamped to the grid: everything beyond an edge shares
// that edge's cells, which only ever finds more overlap than there is.
struct CellSpan {
    int32_t C0, C1, R0, R1;
};
CellSpan CellsOf(float x0, float y0, float x1, float y1) {
    const int32_t columns = std::max(WorldWidth, 0) / GridCell + 1;
    const int32_t rows = std::max(WorldHeight, 0) / GridCell + 1;
    if (columns != State.Columns || rows != State.Rows) {
        // The playfield changed size: nothing pending can be compared any
        // more, so it goes out first.
        FlushDrawing();
        State.Columns = columns;
        State.Rows = rows;
        State.LastRunInCell.assign(size_t(columns) * size_t(rows), -1);
    }
    // One unit of margin covers every pixel the rasteriser may touch; NaN
    // and the far side of an edge land in the edge's cells.
    auto cell = [](float v, int32_t count) {
        return std::clamp(TruncInt(std::floor(double(v) / GridCell)), 0, count - 1);
    };
    return {cell(x0 - 1, columns), cell(x1 + 1, columns), cell(y0 - 1, rows), cell(y1 + 1, rows)};
}

// The run a primitive of this key and box joins: the key's last run when
// nothing drawn after it overlaps the box and it has room for `room` more
// vertices, else a new one at the end.
Run& RunFor(int32_t key, float x0, float y0, float x1, float y1, size_t room) {
    const CellSpan span = CellsOf(x0, y0, x1, y1);
    int32_t latest = -1;
    for (int32_t r = span.R0; r <= span.R1; ++r)
        for (int32_t c = span.C0; c <= span.C1; ++c)
            latest = std::max(latest, State.LastRunInCell[size_t(r) * size_t(State.Columns) + size_t(c)]);
    int32_t chosen = State.LastRunOfKey[key] - 1;
    if (chosen < 0 || chosen < latest || State.Runs[size_t(chosen)].Vertices.size() + room > MaxRunVertices) {
        chosen = int32_t(State.RunsUsed);
        if (State.RunsUsed == State.Runs.size()) State.Runs.emplace_back();
        ++State.RunsUsed;
        State.Runs[size_t(chosen)].Key = key;
        State.LastRunOfKey[key] = chosen + 1;
    }
    for (int32_t r = span.R0; r <= span.R1; ++r)
        for (int32_t c = span.C0; c <= span.C1; ++c)
            State.LastRunInCell[size_t(r) * size_t(State.Columns) + size_t(c)] = chosen;
    return State.Runs[size_t(chosen)];
}

// Triangles that cross the playfield's edge are cut to it here: OpenGL would
// clip them as well, and a software rasteriser sends every draw that holds
// one such triangle down its slow clipping path. The edge is pulled in by a
// sliver far narrower than the half pixel to the nearest pixel centre, so
// the same pixels are covered.
constexpr float EdgeInset = 1.0f / 64;

struct Sink {
    Run* Out;
    uint16_t Base;  // where the primitive's vertices begin in the run
    bool Cut;     // some triangle may cross an edge
    float X0, Y0, X1, Y1;
};

BatchVertex Between(const BatchVertex& a, const BatchVertex& b, float t) {
    auto mix = [t](float u, float v) { return u + (v - u) * t; };
    return {mix(a.X, b.X), mix(a.Y, b.Y), mix(a.S, b.S), mix(a.T, b.T),
            mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B), mix(a.A, b.A)};
}

// Keeps the part of the polygon on the inner side of one edge: coordinate
// `axis` (0 x, 1 y) at least `limit` when `low`, else at most.
size_t CutAt(const BatchVertex* in, size_t n, BatchVertex* out, int axis, float limit, bool low) {
    auto inside = [&](const BatchVertex& v) {
        const float c = axis == 0 ? v.X : v.Y;
        return low ? c >= limit : c <= limit;
    };
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const BatchVertex& a = in[i];
        const BatchVertex& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            const float ca = axis == 0 ? a.X : a.Y, cb = axis == 0 ? b.X : b.Y;
            out[m++] = Between(a, b, (limit - ca) / (cb - ca));
        }
    }
    return m;
}

void Triangle(Sink& sink, const BatchVertex* v, size_t a, size_t b, size_t c) {
    Run& out = *sink.Out;
    if (sink.Cut) {
        const BatchVertex& va = v[a];
        const BatchVertex& vb = v[b];
        const BatchVertex& vc = v[c];
        const float x0 = std::min({va.X, vb.X, vc.X}), x1 = std::max({va.X, vb.X, vc.X});
        const float y0 = std::min({va.Y, vb.Y, vc.Y}), y1 = std::max({va.Y, vb.Y, vc.Y});
        if (!(x0 >= sink.X0 && x1 <= sink.X1 && y0 >= sink.Y0 && y1 <= sink.Y1)) {
            // A triangle cut by four edges has at most seven corners.
            BatchVertex p[8] = {va, vb, vc}, q[8];
            size_t n = CutAt(p, 3, q, 0, sink.X0, true);
            n = CutAt(q, n, p, 0, sink.X1, false);
            n = CutAt(p, n, q, 1, sink.Y0, true);
            n = CutAt(q, n, p, 1, sink.Y1, false);
            const size_t first = out.Vertices.size();
            out.Vertices.insert(out.Vertices.end(), p, p + n);
            for (size_t i = 1; i + 1 < n; ++i)
                out.Indices.insert(out.Indices.end(),
                                   {uint16_t(first), uint16_t(first + i), uint16_t(first + i + 1)});
            return;
        }
    }
    out.Indices.insert(out.Indices.end(),
                       {uint16_t(sink.Base + a), uint16_t(sink.Base + b), uint16_t(sink.Base + c)});
}

// A convex polygon's triangles, ears cut round it again and again: no
// sliver long and thin, which would leave the rasteriser more blocks of
// pixels cut by edges to shade than a fan from one corner does. They cover
// the same pixels, each once.
template <class Emit>
void PolygonTriangles(size_t n, Emit emit) {
    std::array<uint32_t, 64> ring;
    if (n > ring.size()) {
        for (size_t i = 1; i + 1 < n; ++i) emit(0, i, i + 1);
        return;
    }
    for (size_t i = 0; i < n; ++i) ring[i] = uint32_t(i);
    size_t m = n;
    while (m > 3) {
        size_t kept = 0;
        size_t i = 0;
        for (; i + 2 < m; i += 2) {
            emit(ring[i], ring[i + 1], ring[i + 2]);
            ring[kept++] = ring[i];
        }
        for (; i < m; ++i) ring[kept++] = ring[i];
        m = kept;
    }
    if (m == 3) emit(ring[0], ring[1], ring[2]);
}

// The triangles of a primitive of `kind` over n vertices, as index triples.
template <class Emit>
void Triangles(Primitive kind, size_t n, Emit emit) {
    switch (kind) {
        case Primitive::Quads:
            for (size_t i = 0; i + 3 < n; i += 4) {
                emit(i, i + 1, i + 2);
                emit(i, i + 2, i + 3);
            }
            break;
        case Primitive::Polygon:
            PolygonTriangles(n, emit);
            break;
        case Primitive::TriangleFan:
            for (size_t i = 1; i + 1 < n; ++i) emit(0, i, i + 1);
            break;
        case Primitive::QuadStrip:
            for (size_t i = 0; i + 3 < n; i += 2) {
                emit(i, i + 1, i + 3);
                emit(i, i + 3, i + 2);
            }
            break;
    }
}

void SubmitPrimitive(const BatchVertex* p, size_t n, Primitive kind) {
    if (n < 3) return;
    float x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
    bool finite = true;
    for (size_t i = 0; i < n; ++i) {
        const BatchVertex& v = p[i];
        x0 = std::min(x0, v.X);
        x1 = std::max(x1, v.X);
        y0 = std::min(y0, v.Y);
        y1 = std::max(y1, v.Y);
        finite = finite && std::isfinite(v.X) && std::isfinite(v.Y);
    }
    // Whatever the rasteriser makes of a point at no place, the whole field
    // is the box that surely holds it.
    if (!finite) {
        x0 = y0 = -std::numeric_limits<float>::max();
        x1 = y1 = std::numeric_limits<float>::max();
    }
    Sink sink{nullptr, 0, false, EdgeInset, EdgeInset, float(WorldWidth) - EdgeInset,
              float(WorldHeight) - EdgeInset};
    // Wholly beyond an edge, it covers no pixel centre.
    if (x1 < sink.X0 || x0 > sink.X1 || y1 < sink.Y0 || y0 > sink.Y1) return;
    sink.Cut = !(x0 >= sink.X0 && x1 <= sink.X1 && y0 >= sink.Y0 && y1 <= sink.Y1);
    // Cutting a triangle adds at most seven corners, and a primitive has
    // fewer triangles than vertices.
    const size_t room = sink.Cut ? 8 * n : n;
    if (room > MaxRunVertices) {
        // More than one run can index: each triangle on its own, in order.
        Triangles(kind, n, [&](size_t a, size_t b, size_t c) {
            const BatchVertex t[3] = {p[a], p[b], p[c]};
            SubmitPrimitive(t, 3, Primitive::Polygon);
        });
        return;
    }
    const int32_t key = (State.Slot >= 0 ? State.Slot : PlainKey) * 2 + (State.Blend ? 1 : 0);
    sink.Out = &RunFor(key, x0, y0, x1, y1, room);
    sink.Base = uint16_t(sink.Out->Vertices.size());
    sink.Out->Vertices.insert(sink.Out->Vertices.end(), p, p + n);
    if (!sink.Cut) {
        // Wholly inside: the primitive's own vertices, indexed.
        std::vector<uint16_t>& idx = sink.Out->Indices;
        const size_t b = sink.Base;
        Triangles(kind, n, [&](size_t i, size_t j, size_t k) {
            idx.insert(idx.end(), {uint16_t(b + i), uint16_t(b + j), uint16_t(b + k)});
        });
        return;
    }
    Triangles(kind, n, [&](size_t i, size_t j, size_t k) { Triangle(sink, p, i, j, k); });
}

}  // namespace

void PushModel() {
    if (DrawingImmediately()) {
        glPushMatrix();
        return;
    }
    State.Stack.push_back(State.Model);
}

void PopModel() {
    if (DrawingImmediately()) {
        glPopMatrix();
        return;
    }
    if (State.Stack.empty()) return;
    State.Model = State.Stack.back();
    State.Stack.pop_back();
}

void ResetModel() {
    if (DrawingImmediately()) {
        glLoadIdentity();
        return;
    }
    State.Model = Affine{};
    State.Stack.clear();
}

void MoveBy(double x, double y) {
    const float fx = float(x), fy = float(y);
    if (DrawingImmediately()) {
        glTranslatef(fx, fy, 0);
        return;
    }
    Affine& m = State.Model;
    m.X = m.A * fx + m.C * fy + m.X;
    m.Y = m.B * fx + m.D * fy + m.Y;
}

void TurnBy(double degrees) {
    const float angle = float(degrees);
    if (DrawingImmediately()) {
        glRotatef(angle, 0, 0, 1);
        return;
    }
    const float s = float(std::sin(double(angle) * std::numbers::pi / 180.0));
    const float c = float(std::cos(double(angle) * std::numbers::pi / 180.0));
    Affine& m = State.Model;
    const Affine o = m;
    m.A = o.A * c + o.C * s;
    m.B = o.B * c + o.D * s;
    m.C = o.A * -s + o.C * c;
    m.D = o.B * -s + o.D * c;
}

void ScaleBy(double sx, double sy) {
    const float fx = float(sx), fy = float(sy);
    if (DrawingImmediately()) {
        glScalef(fx, fy, 1);
        return;
    }
    Affine& m = State.Model;
    m.A *= fx;
    m.B *= fx;
    m.C *= fy;
    m.D *= fy;
}

void SetColor(double r, double g, double b, double a) {
    const float c[4] = {float(r), float(g), float(b), float(a)};
    if (DrawingImmediately()) {
        glColor4f(c[0], c[1], c[2], c[3]);
        return;
    }
    std::copy(c, c + 4, State.Color);
}

void SetBlending(bool on) {
    if (DrawingImmediately()) {
        if (on) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        return;
    }
    State.Blend = on;
}

namespace {
int32_t ViewWidth = 0, ViewHeight = 0;

// The model's matrix as it maps to pixels: x' = a x + c y, y' = b x + d y.
struct PixelMatrix {
    double A, B, C, D;
};
PixelMatrix ModelToPixels() {
    double a = 1, b = 0, c = 0, d = 1;
    if (DrawingImmediately()) {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        a = m[0], b = m[1], c = m[4], d = m[5];
    } else {
        const Affine& m = State.Model;
        a = m.A, b = m.B, c = m.C, d = m.D;
    }
    if (WorldWidth <= 0 || WorldHeight <= 0) return {0, 0, 0, 0};
    const double px = double(ViewWidth) / WorldWidth, py = double(ViewHeight) / WorldHeight;
    return {a * px, b * py, c * px, d * py};
}
}  // namespace

void SetViewPixels(int32_t width, int32_t height) {
    ViewWidth = width;
    ViewHeight = height;
}

double ModelPixelArea() {
    const PixelMatrix m = ModelToPixels();
    return std::fabs(m.A * m.D - m.B * m.C);
}

double ModelLeastStretch() {
    const PixelMatrix m = ModelToPixels();
    // The smaller singular value, as the determinant over the larger, which
    // has no cancellation to lose it in.
    const double sum = m.A * m.A + m.B * m.B + m.C * m.C + m.D * m.D;
    const double det = m.A * m.D - m.B * m.C;
    const double largest = std::sqrt((sum + std::sqrt(std::fmax(sum * sum - 4 * det * det, 0))) / 2);
    return largest > 0 ? std::fabs(det) / largest : 0;
}

bool DrawingBlended() {
    if (DrawingImmediately()) return glIsEnabled(GL_BLEND) == GL_TRUE;
    return State.Blend;
}

void BeginPrimitive(Primitive kind, int32_t slot) {
    if (DrawingImmediately()) {
        if (slot >= 0) BindTextureSlot(slot);
        static constexpr GLenum Modes[] = {GL_QUADS, GL_POLYGON, GL_QUAD_STRIP, GL_TRIANGLE_FAN};
        glBegin(Modes[int(kind)]);
        State.Slot = slot;
        return;
    }
    State.Kind = kind;
    State.Slot = slot;
    State.Pending.clear();
}

void TexCoord(double s, double t) {
    const float fs = float(s), ft = float(t);
    if (DrawingImmediately()) {
        glTexCoord2f(fs, ft);
        return;
    }
    State.TexST[0] = fs;
    State.TexST[1] = ft;
}

void Vertex(double x, double y) {
    const float fx = float(x), fy = float(y);
    if (DrawingImmediately()) {
        glVertex2f(fx, fy);
        return;
    }
    const Affine& m = State.Model;
    State.Pending.push_back({m.A * fx + m.C * fy + m.X, m.B * fx + m.D * fy + m.Y, State.TexST[0],
                             State.TexST[1], State.Color[0], State.Color[1], State.Color[2],
                             State.Color[3]});
}

void EndPrimitive() {
    if (DrawingImmediately()) {
        glEnd();
        if (State.Slot >= 0) UnbindTexture();
        return;
    }
    SubmitPrimitive(State.Pending.data(), State.Pending.size(), State.Kind);
    State.Pending.clear();
}

void FlushDrawing() {
    if (State.RunsUsed == 0) return;
    Submission& submission = CurrentSubmission();
    for (size_t i = 0; i < State.RunsUsed; ++i) {
        const Run& run = State.Runs[i];
        if (run.Indices.empty()) continue;
        const int32_t texture = run.Key / 2;
        submission.DrawTriangles(run.Vertices.data(), run.Vertices.size(), run.Indices.data(), run.Indices.size(),
                                 texture == PlainKey ? 0 : TextureSlots[texture], (run.Key & 1) != 0);
    }
    submission.EndTriangles(State.Blend);
    if (FixedPipeline()) {
        // The arrays leave OpenGL's current colour and texture coordinate
        // undefined: put back what this side holds, for whatever draws
        // straight to OpenGL next.
        glColor4fv(State.Color);
        glTexCoord2fv(State.TexST);
    }
    ClearRuns();
}
