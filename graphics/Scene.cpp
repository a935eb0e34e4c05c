#include "graphics/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/Submission.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "core/Host.h"
#include "core/World.h"

void InitGLState() {
    ReadGlContext();
    glClearColor(0, 0, 0, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    if (FixedPipeline()) {
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glShadeModel(GL_SMOOTH);
        glLineWidth(1.0f);
        glEdgeFlag(GL_TRUE);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

void SetupViewport(int32_t width, int32_t height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width > 0 ? width : 0, height);
    SetViewPixels(std::max(width, 0), height);
}

void BeginFrame() {
    // Whatever was drawn before the frame lands before its clear, as it
    // would have drawn straight to OpenGL.
    FlushDrawing();
    if (!DrawingImmediately()) {
        // Everything lies at depth 0, where the LEQUAL test passes every
        // fragment: without the test, and so without the depth clear, the
        // picture is the same and every pixel is written once less.
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (FixedPipeline()) glLoadIdentity();
}

void BeginCoveredFrame() {
    if (DrawingImmediately()) {
        BeginFrame();
        return;
    }
    FlushDrawing();
    glDisable(GL_DEPTH_TEST);
    if (FixedPipeline()) glLoadIdentity();
}

void FinishDrawing() {
    FlushDrawing();
    glFinish();
}

void EndFrame() {
    FlushDrawing();
    SwapBuffersHook();
}

void SetupScene() {
    // What is pending was placed for the old projection.
    FlushDrawing();
    SetupViewport(ClientWidth, ClientHeight);
    ResetModel();
    // The immediate path draws through the old pipeline's matrices and light
    // whichever way the batch goes.
    if (FixedPipeline() && CurrentDrawingPath() != DrawingPath::FixedFunction)
        FixedSceneSetup(float(WorldWidth), float(WorldHeight));
    CurrentSubmission().SetupScene(float(WorldWidth), float(WorldHeight));
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
}

void DrawBackground() {
    SetBlending(false);
    BeginPrimitive(Primitive::Polygon, -1);
    SetColor(PaintColor[0], PaintColor[1], PaintColor[2], 1);
    Vertex(WorldWidth, WorldHeight);
    Vertex(0, WorldHeight);
    SetColor(PaintColorDark[0], PaintColorDark[1], PaintColorDark[2], 1);
    Vertex(0, 0);
    Vertex(WorldWidth, 0);
    EndPrimitive();
}

namespace {
// Sines and cosines of a shape's corner angles, worked out once per number
// of corners: thousands of shapes a frame share a handful of them.
struct CornerAngles {
    std::vector<double> Sin, Cos;          // at i * 360 / corners
    std::vector<double> HalfSin, HalfCos;  // at (i + 0.5) * 360 / corners
};

const CornerAngles& AnglesOf(int32_t corners) {
    static std::vector<CornerAngles> tables;
    if (size_t(corners) >= tables.size()) tables.resize(size_t(corners) + 1);
    CornerAngles& t = tables[size_t(corners)];
    if (t.Sin.empty() && corners > 0) {
        for (int32_t i = 0; i < corners; ++i) {
            const double a = i * 360.0 / corners * (std::numbers::pi / 180);
            const double h = (i + 0.5) * 360.0 / corners * (std::numbers::pi / 180);
            t.Sin.push_back(std::sin(a));
            t.Cos.push_back(std::cos(a));
            t.HalfSin.push_back(std::sin(h));
            t.HalfCos.push_back(std::cos(h));
        }
    }
    return t;
}

// What gluDisk draws with one loop and no texture coordinates: the rim,
// clockwise from the top. Its fan from the centre covers the same pixels as
// the rim's polygon, whose triangles are fewer and less thin.
void DiskFan(int32_t slot, double radius) {
    constexpr int32_t Slices = 20;
    static const std::array<std::array<float, 2>, Slices> rim = [] {
        std::array<std::array<float, 2>, Slices> r{};
        for (int32_t i = 0; i < Slices; ++i) {
            const double angle = 2 * std::numbers::pi * i / Slices;
            r[size_t(i)] = {float(std::sin(angle)), float(std::cos(angle))};
        }
        return r;
    }();
    const float r = float(radius);
    BeginPrimitive(Primitive::Polygon, slot);
    for (int32_t i = Slices; i > 0; --i) {
        const std::array<float, 2>& p = rim[size_t(i % Slices)];
        Vertex(r * p[0], r * p[1]);
    }
    EndPrimitive();
}

// gluDisk(quadric, 0, radius, 20, 1) as it draws: a fan from the centre
// round the rim from the top, clockwise, without texture coordinates.
void ImmediateDisk(int32_t slot, double radius) {
#if MIGOTEK_FIXED_FUNCTION
    if (slot >= 0) BindTextureSlot(slot);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0, 0);
    for (int32_t i = 0; i <= 20; ++i) {
        const double angle = i == 20 ? 0 : 2 * std::numbers::pi * i / 20;
        glVertex2f(float(radius * std::sin(angle)), float(radius * std::cos(angle)));
    }
    glEnd();
    if (slot >= 0) UnbindTexture();
#else
    (void)slot, (void)radius;
#endif
}
}  // namespace

void DrawShape(int32_t kind, int32_t corners, int32_t slot, double sizeA, double sizeB) {
    const double a = sizeA, b = sizeB;
    switch (kind) {
        case ShapeRectangle:
            // The picture lies upside down on the rectangle: t runs down it.
            if (FillCellOutline(slot, 0, 1, -a, b, a, -b, 0, 0, 1, 1)) {
                TexCoord(1, 0);
                break;
            }
            BeginPrimitive(Primitive::Polygon, slot);
            TexCoord(0, 0);
            Vertex(-a, b);
            TexCoord(0, 1);
            Vertex(-a, -b);
            TexCoord(1, 1);
            Vertex(a, -b);
            TexCoord(1, 0);
            Vertex(a, b);
            EndPrimitive();
            break;
        case ShapePolygon:
            BeginPrimitive(Primitive::Polygon, slot);
            if (corners > 0) {
                const CornerAngles& t = AnglesOf(corners);
                for (size_t i = 0; i < size_t(corners); ++i) Vertex(t.Sin[i] * a, t.Cos[i] * a);
            }
            EndPrimitive();
            break;
        case ShapeStar:
            // A star is concave, which GL_POLYGON leaves undefined: fan it
            // around its centre so it fills as a star.
            BeginPrimitive(Primitive::TriangleFan, slot);
            if (corners > 0) {
                const CornerAngles& t = AnglesOf(corners);
                Vertex(0, 0);
                for (size_t i = 0; i < size_t(corners); ++i) {
                    Vertex(t.Sin[i] * a, t.Cos[i] * a);
                    Vertex(t.HalfSin[i] * b, t.HalfCos[i] * b);
                }
                Vertex(t.Sin[0] * a, t.Cos[0] * a);
            }
            EndPrimitive();
            break;
        case ShapeDisk:
            if (DrawingImmediately()) {
                ImmediateDisk(slot, a);
            } else {
                DiskFan(slot, a);
            }
            break;
        default:
            break;
    }
}
