#include "objects/UnitParticles.h"

#include <cmath>
#include <memory>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "core/Items.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TParticle> ParticlesList;

namespace {
constexpr int32_t RandomShape = 9999;
constexpr int32_t FlakeCellFirst = 16;  // 16..19 of the icon sheet
constexpr int32_t RainCell = 20;
}

TParticle::TParticle(int32_t shape, double x, double y, double vx, double vy, double colorR,
                     double colorG, double colorB, double alpha, double size, int32_t texture,
                     int32_t cell, bool leavesField, double gravity, double spinRange)
    : X(x), Y(y), VX(vx), VY(vy), Size(size), Texture(texture), Cell(cell), Gravity(gravity),
      ColorR(colorR), ColorG(colorG), ColorB(colorB), Alpha(alpha), LeavesField(leavesField) {
    Shape = shape == RandomShape ? Random(4) : shape;
    Corners = Random(10) + 3;
    Size2 = Size + Random() * 10;
    Spin = (Random() - 0.5) * spinRange;
}

TParticle* TParticle::Create(int32_t shape, double x, double y, double vx, double vy,
                             double colorR, double colorG, double colorB, double alpha,
                             double size, int32_t texture, int32_t cell, bool leavesField,
                             double gravity, double spinRange) {
    return ParticlesList.Add(std::make_unique<TParticle>(shape, x, y, vx, vy, colorR, colorG,
                                                         colorB, alpha, size, texture, cell,
                                                         leavesField, gravity, spinRange));
}

void TParticle::Step() {
    X += VX;
    Y += VY;
    VY -= (1 - Random() * 0.1) * 0.08 * Gravity;
    Angle += Spin;
    if (!LeavesField) Alpha -= Random() * 0.02;
    if (LeavesField) {
        if (X < 0 || Y < 0 || X > WorldWidth || Y > WorldHeight) Kill();
    } else {
        // The position stays outside: gravity may hold a particle below the
        // bottom edge until it has faded.
        TurnBackIntoField(X, Y, VX, VY, 2);
    }
    if (Alpha < 0) Kill();
}

void TParticle::Draw() const {
    PushModel();
    SetColor(ColorR, ColorG, ColorB, Alpha);
    MoveBy(X, Y);
    TurnBy(Angle);
    if (Cell == -1) {
        DrawShape(Shape, Corners, Texture, Size, Size2);
    } else {
        DrawSpriteCell(Cell, Texture, 8, 0, 0, Size);
    }
    PopModel();
}

namespace {
// A flake thrown from the top edge by the wheel or by snow; falls slowly,
// bigger ones faster. Like a raindrop, a flake draws its size first, then
// the values in the order the particle takes them.
void ThrowSnowflake() {
    const double s = Random() * 6 + 2;
    const double x = Random(WorldWidth);
    const double vx = (Random() - 0.5) * 1;
    const double vy = (Random() + 0.5) * 5 * (-0.1);
    const int32_t cell = FlakeCellFirst + Random(4);
    TParticle::Create(ShapeRectangle, x, WorldHeight, vx, vy, 1, 1, 1, 1, s, SlotIcons, cell,
                      true, (s - 2) / 30 + 0.05, 10);
}

// A flake thrown up from the bottom edge by the wheel.
void ThrowFountainFlake() {
    const double s = Random() * 15 + 2;
    const double x = Random(WorldWidth);
    const double vx = (Random() - 0.5) * 1;
    const double vy = (Random() + 0.5) * 5;
    const int32_t cell = FlakeCellFirst + Random(4);
    TParticle::Create(ShapeRectangle, x, 0, vx, vy, 1, 1, 1, 1, s, SlotIcons, cell, true, 1, 10);
}

void ThrowRaindrop() {
    const double s = Random() * 15 + 2;
    const double c = 1 - Random() * 0.3;
    const double x = Random(WorldWidth);
    const double vx = (Random() - 0.5) * 1;
    const double vy = (Random() + 0.5) * 5 * (-2);
    const double alpha = 0.6 - Random() * 0.4;
    TParticle::Create(ShapeRectangle, x, WorldHeight, vx, vy, c, c, 1, alpha, s, SlotIcons,
                      RainCell, true, (s - 2) / 30 + 2, 0);
}

void PaintParticle() {
    const double vx = (Random() - 0.5) * 3 + MouseDX / 5;
    // MouseDY counts downward.
    const double vy = (Random() - 0.5) * 3 - MouseDY / 5;
    const double r = Random();
    const double g = Random();
    const double b = Random();
    const double alpha = 1 - Random() * 0.1;
    const double size = Random() * 10 + 3;
    TParticle::Create(RandomShape, MouseX, MouseY, vx, vy, r, g, b, alpha, size, -1, -1, false,
                      1, 10);
}
}

void ThrowBurst(int32_t count, double x, double y, double colorR, double colorG, double colorB,
                double sizeRange, double leastSize) {
    for (int32_t i = 0; i < count; ++i) {
        const double vx = (Random() - 0.5) * 10;
        const double vy = (Random() - 0.5) * 10;
        const double alpha = 1 - Random() * 0.1;
        const double size = Random() * sizeRange + leastSize;
        TParticle::Create(RandomShape, x, y, vx, vy, colorR, colorG, colorB, alpha, size, -1, -1,
                          false, 1, 10);
    }
}

void ProcessParticles() {
    ParticlesList.UpdatePass(&TParticle::Step);

    if (MayPaint(ItemParticles)) PaintParticle();

    const bool snowOn = EffectOn[SwitchSnow];
    if (WheelDelta > 0 || (WheelDelta < 0 && !snowOn)) {
        SoundWhoosh(WheelDelta > 0);
        const int32_t count = Random(10) + 11;
        for (int32_t i = 0; i < count; ++i) {
            if (WheelDelta < 0) {
                ThrowSnowflake();
            } else {
                ThrowFountainFlake();
            }
        }
    }

    if (EffectOn[SwitchRain]) {
        SoundRain();
        const int32_t count = Random(5) + 5;
        for (int32_t i = 0; i < count; ++i) ThrowRaindrop();
    }

    if (snowOn) {
        SoundSnow();
        const int32_t count = Random(3) + 1;
        for (int32_t i = 0; i < count; ++i) ThrowSnowflake();
    }
}

void RenderParticles() { DrawBlended(ParticlesList); }
