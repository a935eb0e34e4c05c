#include "graphics/Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "core/Host.h"
#include "core/World.h"

namespace {
// The disk drawer's, when drawing straight to OpenGL.
GLUquadric* SharedQuadric = nullptr;
}

void InitGLState() {
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glEdgeFlag(GL_TRUE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (!SharedQuadric) SharedQuadric = gluNewQuadric();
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
    if (BatchedDrawing) {
        // Everything lies at depth 0, where the LEQUAL test passes every
        // fragment: without the test, and so without the depth clear, the
        // picture is the same and every pixel is written once less.
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glLoadIdentity();
}

void BeginCoveredFrame() {
    if (!BatchedDrawing) {
        BeginFrame();
        return;
    }
    FlushDrawing();
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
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
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, WorldWidth, 0, WorldHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ResetModel();
    const GLfloat ambientModel[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientModel);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // No drawing sets a normal, so the default (0, 0, 1) stands square to this
    // light: only its ambient part acts, and every colour is drawn with its
    // blue times 0.9.
    const GLfloat position[4] = {-100, 300, 0, 0};
    const GLfloat light[4] = {1.0f, 1.0f, 0.9f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light);
    // Every render operation switches colour material on and nothing switches
    // it off; on here, the first frame's background is lit like all others
    // instead of in the default material's dark grey.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glClearColor(0, 0, 0, 0);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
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
}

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
            if (BatchedDrawing) {
                DiskFan(slot, a);
            } else {
                if (slot >= 0) BindTextureSlot(slot);
                gluDisk(SharedQuadric, 0, a, 20, 1);
                if (slot >= 0) UnbindTexture();
            }
            break;
        default:
            break;
    }
}
