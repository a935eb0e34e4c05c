#include "objects/UnitPestki.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "objects/PaintRule.h"
#include "shell/MathHelpers.h"
#include "shell/Pointer.h"
#include "shell/Random.h"
#include "shell/World.h"

namespace {
constexpr int32_t SeedTool = 8;

// A function-local static: registrars in other units may run before this
// unit's globals are initialised.
std::vector<TSeedClaimClearFn>& ClaimClearers() {
    static std::vector<TSeedClaimClearFn> clearers;
    return clearers;
}
}

SeedClaimClearer::SeedClaimClearer(TSeedClaimClearFn clear) { ClaimClearers().push_back(clear); }

TPestka::TPestka(int32_t leafIndex, double x, double y, double vx, double vy, double colorR,
                 double colorG, double colorB, double size)
    : X(x), Y(y), VX(vx), VY(vy), Size(size), ColorR(colorR), ColorG(colorG), ColorB(colorB) {
    Texture = LeafTextures[static_cast<size_t>(leafIndex)];
    Angle = Random() * 360;
    Alpha = 1 - Random() * 0.1;
}

TPestka* TPestka::Create(int32_t leafIndex, double x, double y, double vx, double vy,
                         double colorR, double colorG, double colorB, double size) {
    return PestkiList.Add(
        std::make_unique<TPestka>(leafIndex, x, y, vx, vy, colorR, colorG, colorB, size));
}

void TPestka::Step() {
    X += VX;
    Y += VY;
    VX *= 0.93;
    VY *= 0.93;
    if (X < 0) {
        X = 0;
        VX = std::fabs(VX) / 2;
    }
    if (X > WorldWidth) {
        X = WorldWidth;
        VX = -std::fabs(VX) / 2;
    }
    if (Y < 0) {
        Y = 0;
        VY = std::fabs(VY) / 2;
    }
    if (Y > WorldHeight) {
        Y = WorldHeight;
        VY = -std::fabs(VY) / 2;
    }
    Angle += std::min(60 * std::sqrt(VX * VX + VY * VY), 20.0);
}

void TPestka::Draw() const {
    PushModel();
    SetColor(ColorR, ColorG, ColorB, Alpha);
    MoveBy(X, Y);
    TurnBy(Angle);
    DrawShape(ShapeRectangle, 0, Texture, Size, Size);
    PopModel();
}

bool TPestka::Contains(double px, double py) const {
    return X - Size - 4 <= px && px <= X + Size + 4 && Y - Size - 4 <= py && py <= Y + Size + 4;
}

void TPestka::Eat() {
    Dead = true;
    for (TSeedClaimClearFn clear : ClaimClearers()) clear(this);
}

TPestka* FindNearestPestka(double px, double py) {
    double best = -1;
    TPestka* chosen = nullptr;
    for (TPestka* seed : PestkiList) {
        if (seed->Dead) continue;
        const double d = Distance(px, py, seed->X, seed->Y);
        if (!chosen || d < best) {
            chosen = seed;
            best = d;
        } else if (Random(10) == 0 && d <= best + 200) {
            // Now and then a seed a little farther away; a nearer one later
            // still takes over, as best is kept.
            chosen = seed;
        }
    }
    return chosen;
}

void ProcessPestki() {
    PestkiList.UpdatePass();

    if (MayPaint(SeedTool) && Random(3) == 0) {
        const int32_t leaf = Random(4);
        const double x = MouseX + (Random() - 0.5) * 20;
        const double y = MouseY + (Random() - 0.5) * 20;
        const double vx = (Random() - 0.5) + MouseDX / 5;
        // MouseDY counts downward.
        const double vy = (Random() - 0.5) - MouseDY / 5;
        const double size = Random() * 2 + 1;
        TPestka::Create(leaf, x, y, vx, vy, 1, 1, 1, size);
    }
}

void RenderPestki() {
    glLineWidth(1);
    glEnable(GL_COLOR_MATERIAL);
    SetBlending(true);
    for (const TPestka* seed : PestkiList) seed->Draw();
    SetBlending(false);
}
