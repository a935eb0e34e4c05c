/*
 * Runs the flies: their ambient arrival, flight, painting, drawing and bursting. In each tick
 * ProcessMuchy may add one ambient fly, steps the whole list, then may paint one at the pointer,
 * so an ambient fly moves in the tick it appears and a painted one from the next. Killing only
 * sets Dead; the update pass calls Burst and frees the fly after its step. Every random draw comes
 * from one shared generator, so changing their number or order changes the world a seed gives.
 */
#include "creatures/UnitMuchy.h"

#include <cmath>
#include <memory>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "core/Items.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TMucha> MuchyList;

namespace {
// Beyond the sheet's 64 cells: the texture repeats, so these show cells 61
// (wing) and 62 (body).
constexpr int32_t WingCell = 253;
constexpr int32_t BodyCell = 254;
}

TMucha::TMucha(double x, double y, double vx, double vy, double size)
    : X(x), Y(y), VX(vx), VY(vy), Size(size) {
    // Drawn in the order of the fields.
    TargetX = Random(WorldWidth);
    TargetY = Random(WorldHeight);
    MaxSpeed = Random() * 6 + 1;
    // A random start keeps the flies' wings from beating in unison.
    Phase = Random() * 1000;
    ColorR = Random();
    ColorG = Random();
    ColorB = Random();
}

void TMucha::Burst() {
    SoundPop(Size);
    // One particle more than the rounded size: a fly of size 24 throws 25.
    const int32_t count = RoundInt(Size) + 1;
    ThrowBurst(count, X, Y, ColorR, ColorG, ColorB, Size * 0.4, 0.1);
}

TMucha* TMucha::Create(double x, double y, double vx, double vy, double size) {
    return MuchyList.Add(std::make_unique<TMucha>(x, y, vx, vy, size));
}

TMucha* TMucha::CreateRandomSized(double size) {
    // Drawn into locals because C++ leaves the order of evaluating call arguments open, and the
    // draws must come in a fixed order.
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    const double vx = Random() - 0.5;
    const double vy = Random() - 0.5;
    return Create(x, y, vx, vy, size);
}

TMucha* TMucha::CreateRandom() { return CreateRandomSized(Random(20) + 5); }

void TMucha::Step() {
    X += VX;
    Y += VY;

    VX += (Random() - 0.5) * 0.2;
    VY += (Random() - 0.5) * 0.2;

    // Nothing brakes: the fly overshoots its target and swings about it.
    if (X < TargetX && VX < MaxSpeed) VX += Random();
    if (X > TargetX && VX > -MaxSpeed) VX -= Random();
    if (Y < TargetY && VY < MaxSpeed) VY += Random();
    if (Y > TargetY && VY > -MaxSpeed) VY -= Random();

    // Turned back, never clamped: a fly may stray a little past an edge.
    TurnBackIntoField(X, Y, VX, VY, 1);

    // MaxSpeed runs from 1 to just under 7, so the beat advances 0.5 to 1.1 radians a tick: faster
    // flies beat faster.
    Phase += 0.4 + MaxSpeed / 10;
    Tilt = -8 * VX;

    if (Mode == 0) {
        // Set after this tick's push, so the pointer's new place steers the fly from the next tick
        // on.
        TargetX = MouseX;
        TargetY = MouseY;
    } else if (Mode == 1) {
        if (Random(120) == 0) {
            TargetX = Random(WorldWidth);
            TargetY = Random(WorldHeight);
        }
        if (RightDown && Random(10) == 0) Mode = 0;
    }
    // Either mode can come up, so a chase can start without the right button or end while it is
    // held. A fly that returns to wandering keeps its last target until the 1 in 120 draw picks
    // another.
    if (Random(200) == 0) Mode = static_cast<uint8_t>(Random(2));
    if (Random(80) == 0) MaxSpeed = Random() * 6 + 1;

    const double reach = 1.5 * Size;
    UnderCursor = X - reach <= MouseX && MouseX <= X + reach && Y - reach <= MouseY &&
                  MouseY <= Y + reach;
    // The covered area is a square: a fly of size 10 reaches 15 units each way.
    if (UnderCursor && RightDown) Kill();
}

void TMucha::Draw() const {
    PushModel();
    SetColor(ColorR, ColorG, ColorB, 1);
    MoveBy(X, Y);
    TurnBy(Tilt);
    // The wings beat together, mirror images of each other.
    const float beat = float(40 * std::sin(Phase) - 15);
    PushModel();
    TurnBy(beat);
    DrawSpriteCell(WingCell, SlotIcons, 8, -0.9 * Size, 0, Size);
    PopModel();
    PushModel();
    // Mirroring before the turn reverses the turn as well, so the same beat and offset serve the
    // other wing.
    ScaleBy(-1, 1);
    TurnBy(beat);
    DrawSpriteCell(WingCell, SlotIcons, 8, -0.9 * Size, 0, Size);
    PopModel();
    DrawSpriteCell(BodyCell, SlotIcons, 8, 0, 0, Size);
    PopModel();
}

int32_t AllowedMuchy() { return RoundInt(EffectAmount[ItemFlies] * 20 / 100.0); }

void ProcessMuchy() {
    // The switch is tested first, so no random number is drawn while it is off. Dead flies
    // awaiting the pass still count here.
    if (EffectOn[SwitchOf(ItemFlies)] && Random(20) == 0 && MuchyList.Count() < AllowedMuchy())
        TMucha::CreateRandom();

    MuchyList.UpdatePass(&TMucha::Step, &TMucha::Burst);

    if (MayPaint(ItemFlies) && Random(8) == 0) {
        // The throw takes its four draws before the size. A pointer movement of 20 adds 20 / 5 = 4
        // to the speed.
        const TThrow t = ThrowFromPointer(20, 5);
        const double size = Random(20) + 5;
        TMucha::Create(t.X, t.Y, t.VX, t.VY, size);
    }
}

void RenderMuchy() { DrawBlended(MuchyList); }

// Trimmed flies still take one last step and burst with sound and particles, as the pass treats
// every dead fly alike.
void TrimMuchy() { MuchyList.KillFrom(AllowedMuchy()); }
