/*
 * Runs the fish: ambient and painted births, swimming, eating, bursting and drawing. Each Step
 * moves the fish by the velocity of the step before, steers or drifts toward the current target,
 * derives tilt and mirroring from the new velocity, and then lets Mode set the target for the next
 * step. TargetSeed is borrowed; the clearer nulls it in every fish of RybkiList once a seed is
 * given up. Draw passes the tail beat to DrawFishMesh, which bends the picture by squeezing its
 * mesh.
 */
#include "creatures/UnitRybki.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "graphics/Batch.h"
#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "core/Claims.h"
#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TRybka> RybkiList;

namespace {
constexpr double MaxThrow = 15;
constexpr double DegToRad = std::numbers::pi / 180;

// A seed only ever goes to be freed: no fish may keep it, whatever its mode.
const TClaims<TPestka>::Clearer ClearFishClaims([](const TPestka* seed, TLeaving) {
    for (TRybka* fish : RybkiList)
        if (fish->TargetSeed == seed) fish->TargetSeed = nullptr;
});

// Keeps a tilt within 10 degrees of horizontal; straight down counts as
// facing left, straight up as facing right.
double ClampTilt(double t) {
    // Expects 0 to 360: 60 becomes 10 and 120 becomes 170, while 170 to 190 and the 10 degrees
    // either side of 0 pass unchanged.
    if (t > 10 && t <= 90) return 10;
    if (t > 90 && t <= 170) return 170;
    if (t > 190 && t <= 270) return 190;
    if (t > 270 && t < 350) return 350;
    return t;
}
}

TRybka::TRybka(double x, double y, double vx, double vy) : X(x), Y(y) {
    // Shortens the parameters in place, so VX and VY must be set after it.
    ClampLength(vx, vy, MaxThrow);
    VX = vx;
    VY = vy;
    // Drawn in the order of the fields.
    TargetX = Random(WorldWidth);
    TargetY = Random(WorldHeight);
    Size = Random() * 35 + 7;
    // Indexes both MouthOffsets and the 2 x 2 fish sheet, so all four values are taken.
    Kind = Random(4);
    Phase = Random() * 100;
    Speed = Random() + 0.4;
    ColorR = Random();
    ColorG = Random();
    ColorB = Random();
}

void TRybka::Burst() {
    SoundPop(Size);
    const int32_t count = Random(10) + 5;
    ThrowBurst(count, X, Y, ColorR, ColorG, ColorB, 14, 2);
}

TRybka* TRybka::Create(double x, double y, double vx, double vy) {
    return RybkiList.Add(std::make_unique<TRybka>(x, y, vx, vy));
}

TRybka* TRybka::CreateRandom() {
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    const double vx = (Random() - 0.5) * 3;
    const double vy = (Random() - 0.5) * 3;
    return Create(x, y, vx, vy);
}

double TRybka::MouthX() const {
    // Flip carries the mouth to the other side as the fish turns: Kind 0 with Size 32 has it 24.25
    // left of X at Flip 1 and as far right at -1.
    return X + Flip * Size * MouthOffsets[static_cast<size_t>(Kind)].DX / 128;
}

double TRybka::MouthY() const {
    return Y - Size * MouthOffsets[static_cast<size_t>(Kind)].DY / 128;
}

void TRybka::Step() {
    X += VX;
    Y += VY;

    Phase += Speed;
    const double oldWag = Wag;
    // Big fish beat more slowly: a beat lasts pi * Size / 2 / Speed steps, about 31 for Size 20 at
    // Speed 1. Size is at least 7, so the divisor is never zero.
    Wag = 1 - 0.4 * std::fabs(std::sin(Phase / (Size / 2)));
    // The fish gains speed only while its tail beats.
    const bool rising = Wag > oldWag;

    const double d = Distance(X, Y, TargetX, TargetY);

    // Outside mode 2 a fish within 50 units of its target just drifts; a seed seeker steers all
    // the way in.
    if (Mode == 2 || d > 50) {
        // Slows the last stretch; it matters only in mode 2, as the other modes steer only beyond
        // 50.
        const double k = d < 10 ? 0.1 : d < 25 ? 0.5 : 1;
        double h = AngleOf(-VX, -VY);
        const double a = AngleOf(X - TargetX, Y - TargetY);
        double s = Distance(0, 0, VX, VY);
        const double turn = std::fabs(AngleDiff(h, a));
        // A nearly stopped fish close to its seed turns 20 times faster, so it can face the seed
        // instead of circling it.
        if (d <= 15 && s < 0.5)
            TurnToward(h, a, 20 * Speed);
        else
            TurnToward(h, a, Speed);
        double m = Speed * k;
        // Fades the speed for targets behind: full at 45 degrees, half at 112.5, none at 180.
        if (turn > 45) m = m * (180 - turn) / 135;
        // Slowing down is allowed at any time, speeding up only during the beat.
        if (m < s || rising) s = Approach(s, m, 20);
        VX = -std::sin(h * DegToRad) * s;
        VY = std::cos(h * DegToRad) * s;
    } else {
        VX = 0.96 * VX + (Random() - 0.5) * 0.2;
        VY = 0.96 * VY + (Random() - 0.5) * 0.2;
    }

    // 0 is left, 90 down, 180 right and 270 up, to suit a picture stored facing left.
    const double travel = FMod(AngleOf(VX, VY) + 90, 360);
    // A slow drift has no steady direction, so the last target tilt is kept.
    if (Distance(0, 0, VX, VY) > 0.5) TiltTarget = travel;
    TiltTarget = ClampTilt(TiltTarget);
    TurnToward(Tilt, TiltTarget, 2);
    // These four jumps skip the steep angles when the fish changes sides: Tilt 10 with a target of
    // 175 becomes 170, then turns on by 2 a step.
    if ((Tilt < 90 || Tilt > 270) && 90 < TiltTarget && TiltTarget <= 180) Tilt = 170;
    if ((Tilt < 90 || Tilt > 270) && 180 < TiltTarget && TiltTarget < 270) Tilt = 190;
    if (90 < Tilt && Tilt < 270 && TiltTarget < 90) Tilt = 10;
    if (90 < Tilt && Tilt < 270 && TiltTarget > 270) Tilt = 350;
    // Without this threshold a fish moving almost straight up or down would keep flipping.
    if (std::fabs(VX) > 0.15) {
        // The picture narrows, skips the thin middle and widens mirrored.
        if (90 <= Tilt && Tilt < 270) {
            if (Flip > -1) {
                Flip -= 0.1;
                if (-0.3 < Flip && Flip < 0.3) Flip = -0.3;
                if (Flip < -1) Flip = -1;
            }
        } else if (Flip < 1) {
            Flip += 0.1;
            if (-0.3 < Flip && Flip < 0.3) Flip = 0.3;
            if (Flip > 1) Flip = 1;
        }
    }

    BounceOffEdges(X, Y, VX, VY, 1, true);

    switch (Mode) {
    case 0:
        TargetX = MouseX;
        TargetY = MouseY;
        if (Random(50) == 0) Speed = Random() + 0.8;
        if (Random(500) == 0) {
            Mode = static_cast<uint8_t>(Random(3));
            TargetSeed = nullptr;
        }
        break;
    case 1:
        if (Random(120) == 0) {
            TargetX = Random(WorldWidth);
            TargetY = Random(WorldHeight);
            TargetSeed = nullptr;
            Speed = Random() + 0.2;
        }
        // The seek draw below comes later and wins if both succeed in one step.
        if (RightDown && Random(40) == 0) Mode = 0;
        if (Random(250) == 0) {
            Mode = 2;
            TargetSeed = nullptr;
        }
        break;
    case 2:
        if (PestkiList.Count() == 0) {
            Mode = 1;
            TargetSeed = nullptr;
            Speed = Random() + 0.4;
        } else if (!TargetSeed) {
            // May find none; the fish asks again next tick.
            TargetSeed = FindNearestPestka(X, Y);
        } else if (!TargetSeed->Contains(MouthX(), MouthY())) {
            // Solves MouthX and MouthY for the body: with Kind 0, Size 32 and Flip 1, a seed at X
            // 100 puts the target at 124.25. Redone each step, as Flip changes during a turn.
            const TMouthOffset mouth = MouthOffsets[static_cast<size_t>(Kind)];
            TargetX = TargetSeed->X - Flip * Size * mouth.DX / 128;
            TargetY = TargetSeed->Y + Size * mouth.DY / 128;
            if (Random(50) == 0) Speed = Random() + 0.8;
        } else if (Random(10) == 0) {
            // Clears TargetSeed of every fish seeking this seed, this one too.
            TargetSeed->Eat();
        }
        break;
    default:
        break;
    }

    UnderCursor = X - Size <= MouseX && MouseX <= X + Size && Y - Size <= MouseY &&
                  MouseY <= Y + Size;
    // Tests the held button, so dragging across fish bursts them too.
    if (UnderCursor && RightDown) Kill();
}

void TRybka::Draw() const {
    PushModel();
    MoveBy(X, Y);
    // Facing right, the mirroring reverses the tilt, so 170 (right and slightly down) is drawn as
    // 10.
    const double r = (Tilt < 90 || Tilt >= 270) ? Tilt : 180 - Tilt;
    // Tilted first, then mirrored.
    ScaleBy(Flip, 1);
    PushModel();
    TurnBy(r);
    if (UnderCursor) {
        const double pulse = 0.4 * std::sin(FrameCount / 5.0);
        // The pulse swings by 0.4 both ways; fmax keeps dark channels from going negative.
        SetColor(std::fmax(ColorR - pulse, 0), std::fmax(ColorG - pulse, 0), std::fmax(ColorB - pulse, 0), 1);
    } else {
        SetColor(ColorR, ColorG, ColorB, Alpha);
    }
    DrawFishMesh(Kind, 5, SlotFish, 0, 0, Size, Wag, 2);
    PopModel();
    PopModel();
}

void DrawFishMesh(int32_t cell, int32_t steps, int32_t slot, double x0, double y0,
                  double halfSize, double wag, int32_t grid) {
    const int32_t n = steps, g = grid;
    const double h = halfSize;
    const double cellLeft = double(cell % g) / g;
    // Rows count from the top while texture coordinates rise upward: in a 2 x 2 sheet cell 1
    // starts at (0.5, 0.5) and cell 2 at (0, 0).
    const double cellBottom = 1 - double(cell / g) / g - 1.0 / g;
    const double step = 2 * h / n;
    const double dT = (1.0 / g) / n;
    for (int32_t i = 0; i < n; ++i) {
        BeginPrimitive(Primitive::QuadStrip, slot);
        double x = x0 - h;
        for (int32_t j = 0; j <= n; ++j) {
            const double t = double(j) / n;
            // The squeeze grows toward the right end, the tail: with 5 steps and wag 0.6 the last
            // three columns advance by 0.76, 0.68 and 0.6 of a step.
            x += j <= n / 2 ? step : step * ((1 - t) + t * wag);
            // Texture columns stay evenly spaced, so the tail is compressed, not cut off.
            const double s = cellLeft + j * dT;
            TexCoord(s, cellBottom + i * dT);
            Vertex(x, y0 - h + i * step);
            TexCoord(s, cellBottom + (i + 1) * dT);
            Vertex(x, y0 - h + (i + 1) * step);
        }
        EndPrimitive();
    }
}

// Amount 100 allows 5 fish; 50 gives 2.5, which rounds to 2.
int32_t AllowedRybki() { return RoundInt(EffectAmount[ItemFish] * 5 / 100.0); }

void ProcessRybki() {
    if (EffectOn[SwitchOf(ItemFish)] && Random(30) == 0 && RybkiList.Count() < AllowedRybki())
        TRybka::CreateRandom();

    RybkiList.UpdatePass(&TRybka::Step, &TRybka::Burst);

    if (MayPaint(ItemFish) && Random(8) == 0) {
        const TThrow t = ThrowFromPointer(20, 25);
        // Size is drawn in the constructor, so the sound has to wait for the fish.
        SoundBubble(TRybka::Create(t.X, t.Y, t.VX, t.VY)->Size);
    }
}

void RenderRybki() { DrawBlended(RybkiList); }

// Kills from the end of the list, the newest fish first.
void TrimRybki() { RybkiList.KillFrom(AllowedRybki()); }
