#include "objects/UnitPestki.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"

TObjectList<TPestka> PestkiList;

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
    BounceOffEdges(X, Y, VX, VY, 2, false);
    Angle += std::min(60 * std::sqrt(VX * VX + VY * VY), 20.0);
}

void TPestka::Draw() const {
    PushModel();
    SetColor(ColorR, ColorG, ColorB, Alpha);
    MoveBy(X, Y);
    TurnBy(Angle);
    // A seed is drawn a few pixels wide: its leaf picks one of four bold seed
    // pictures, which read as seeds at that size where a leaf reads as dust.
    DrawSpriteCell(Texture - SlotLeaf1, SlotSeeds, 2, 0, 0, Size);
    PopModel();
}

bool TPestka::Contains(double px, double py) const {
    return X - Size - 4 <= px && px <= X + Size + 4 && Y - Size - 4 <= py && py <= Y + Size + 4;
}

void TPestka::Eat() {
    Dead = true;
    TClaims<TPestka>::DropClaims(this, TLeaving::Freed);
}

void TPestka::Leave() const { TClaims<TPestka>::DropClaims(this, TLeaving::Freed); }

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
    PestkiList.UpdatePass(&TPestka::Step);

    if (MayPaint(ItemSeeds) && Random(3) == 0) {
        const int32_t leaf = Random(4);
        const TThrow t = ThrowFromPointer(20, 5);
        const double size = Random() * 2 + 1;
        TPestka::Create(leaf, t.X, t.Y, t.VX, t.VY, 1, 1, 1, size);
    }
}

void RenderPestki() { DrawBlended(PestkiList); }
