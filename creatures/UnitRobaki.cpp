/*
 * Runs the worms from birth through crawling to their burst, and draws them. ProcessRobaki first
 * adds an ambient worm, then runs the update pass, then paints, so a painted worm first steps on
 * the following call. Step turns and moves the worm by the target chosen earlier; only afterwards
 * does the switch on Mode choose the target for the next step. TargetObject is a borrowed pointer:
 * the two clearers null it across RobakiList when a seed or box goes, so Step tests it for null
 * and nothing more. Draw only reads what Step left.
 */
#include "creatures/UnitRobaki.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "objects/UnitButtons.h"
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

TObjectList<TRobak> RobakiList;

namespace {
constexpr double FleeDistance = 70;
constexpr double DegToRad = std::numbers::pi / 180;

// A seed only ever goes to be freed: no worm may keep it, whatever its mode.
const TClaims<TPestka>::Clearer ClearWormSeedClaims([](const TPestka* seed, TLeaving) {
    for (TRobak* worm : RobakiList)
        if (worm->TargetObject == seed) worm->TargetObject = nullptr;
});

// A bursting box stays in the list for its shrink: only the worms going to
// it let go then. Once it is freed, nobody may keep it.
const TClaims<TButtonBox>::Clearer ClearWormBoxClaims([](const TButtonBox* box, TLeaving why) {
    for (TRobak* worm : RobakiList)
        if (worm->TargetObject == box && (why == TLeaving::Freed || worm->Mode == 1))
            worm->TargetObject = nullptr;
});

// By step toward target, not past it.
double MoveToward(double value, double target, double step) {
    // Capped at the target so that a speed settles: 0.45 toward 0.5 by 0.1 gives 0.5, not 0.55.
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

void NewRandomTarget(TRobak& worm) {
    worm.TargetX = Random(WorldWidth);
    worm.TargetY = Random(WorldHeight);
}
}

TRobak::TRobak(double size, double x, double y) : X(x), Y(y), Size(size) {
    // Random(3) gives 0 to 2, one for each entry of WormKinds; a further kind is never picked
    // unless this bound grows with the table.
    const TWormKind& kind = WormKinds[static_cast<size_t>(Random(3))];
    Cell = kind.Cell;
    HasFeelers = kind.HasFeelers;
    BigHindLegs = kind.BigHindLegs;
    Pace = kind.Pace;
    BodyScale = kind.BodyScale;
    // Drawn in the order of the fields.
    TargetX = Random(WorldWidth);
    TargetY = Random(WorldHeight);
    Phase = Random() * 1000;
    Flutter = Random() * 1000;
    ColorR = 1 - Random() * 0.1;
    ColorG = 1 - Random() * 0.1;
    ColorB = 1 - Random() * 0.1;
}

void TRobak::Burst() {
    SoundPop(Size * BodyScale);
    const int32_t count = RoundInt(Size) + 1;
    ThrowBurst(count, X, Y, ColorR, ColorG, ColorB, Size * 0.4, 0.1);
}

TRobak* TRobak::Create(double size, double x, double y) {
    return RobakiList.Add(std::make_unique<TRobak>(size, x, y));
}

TRobak* TRobak::CreateRandom() {
    // Kept in locals because C++ leaves the order of evaluating call arguments open, which would
    // change the random sequence.
    const double size = Random(10) + 4;
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    return Create(size, x, y);
}

// A null TargetObject casts to null as well, so callers need a single test for "no target" and
// "target of the other sort".
TButtonBox* TRobak::TargetBox() const { return dynamic_cast<TButtonBox*>(TargetObject); }

TPestka* TRobak::TargetSeed() const { return dynamic_cast<TPestka*>(TargetObject); }

void TRobak::Step() {
    // Headings in degrees: 0 is up (+Y), 90 left, 180 down, 270 right. Both values are from before
    // the move.
    double a = AngleOf(X - TargetX, Y - TargetY);
    double d = Distance(X, Y, TargetX, TargetY);

    // Nothing clamps a worm: outside the field it only turns back in.
    if (X < 0) a = 270;
    if (X > WorldWidth) a = 90;
    // Tested after X, so beyond a corner the vertical way back wins.
    if (Y < 0) a = 0;
    if (Y > WorldHeight) a = 180;

    const TButtonBox* hideout = Mode == 1 ? TargetBox() : nullptr;
    // A mode 1 worm already inside its own box ignores the pointer; a worm in another mode flees
    // even there.
    if (Distance(X, Y, MouseX, MouseY) < FleeDistance && !(hideout && hideout->Contains(X, Y))) {
        // Operands reversed against the target angle above, so this heading leads away from the
        // pointer.
        a = AngleOf(MouseX - X, MouseY - Y);
        // Replaces the real distance for the rest of the step, so a fleeing worm does not slow
        // down as if it had arrived.
        d = 150;
        if (Random(20) == 0) {
            // The switch below runs in this same step: if there are boxes, the worm heads for one
            // at once and this random point mostly gives way to it.
            NewRandomTarget(*this);
            if (Mode != 1) {
                Mode = 1;
                TargetObject = nullptr;
            }
        }
    }

    // Fast worms turn wide: 6.1 degrees a step at speed 3, and the floor of 0.3 from about speed
    // 7.5 on.
    double turnRate = 10 - 1.3 * Speed;
    if (turnRate < 0.3) turnRate = 0.3;

    double bend = 0;
    // Almost on the target the angle to it jumps about, so the heading is left alone.
    if (d >= 1) {
        bend = AngleDiff(Heading, a) / 80;
        TurnToward(Heading, a, turnRate);
    }

    // Only a sharp turn to the left brakes.
    if (AngleDiff(Heading, a) > 80 && Speed > 3) {
        Speed -= 0.06;
        if (Speed < 0) Speed = 0;
    }

    const double dx = -std::sin(Heading * DegToRad) * Speed;
    const double dy = std::cos(Heading * DegToRad) * Speed;
    X += dx;
    Y += dy;

    // Far targets are crawled to faster, up to the worm's own limit: size 12, pace 8 and distance
    // 250 give min(5, 8) = 5, then up to 0.5 either way.
    double cruise = std::min(d / 50, Size / 12 * Pace);
    if (cruise < 3) cruise = 3;
    cruise += Random() - 0.5;

    // A seed seeker keeps going until 2 units away, since it must get onto the seed to eat it.
    const double nearBy = Mode == 2 ? 2 : 20;
    if (d <= nearBy) {
        if (Speed > 0) Speed = std::max(Speed - 0.1, 0.0);
    } else if (d <= 30) {
        Speed = MoveToward(Speed, 0.5, 0.1);
    } else {
        Speed = MoveToward(Speed, cruise, 0.1);
    }

    // The legs swing with the way crawled, or faster in a sharp left turn.
    bend = std::max(bend, 15 / Size * Speed * 6);
    Phase += bend;
    Flutter += Random();

    switch (Mode) {
    case 0:
        if (Random(220) == 0) NewRandomTarget(*this);
        if (Random(200) == 0) {
            Mode = Random(2) == 0 ? 1 : 2;
            TargetObject = nullptr;
        }
        break;
    case 1:
        if (ButtonsList.Count() == 0) {
            Mode = 0;
            NewRandomTarget(*this);
        } else {
            TButtonBox* box = TargetBox();
            // The null test must come first, as the last test reads the box. The new pick may
            // itself be Dead; the next step then draws again.
            if (!box || (d > 50 && Random(20) == 0) || box->Dead) {
                box = ButtonsList.Item(Random(ButtonsList.Count()));
                TargetObject = box;
            }
            if (!box->Contains(X, Y)) {
                // Drawn anew each step while outside, within half of Size from the centre, so the
                // worm wavers on its way in.
                const double tx = box->X + (Random() - 0.5) * box->Size;
                const double ty = box->Y + (Random() - 0.5) * box->Size;
                TargetX = tx;
                TargetY = ty;
            } else {
                // The box is dragged by a tenth of this step's move; several worms in one box add
                // up.
                box->X += 0.1 * dx;
                box->Y += 0.1 * dy;
            }
            if (Random(2000) == 0) {
                Mode = static_cast<uint8_t>(Random(3));
                TargetObject = nullptr;
            }
        }
        break;
    case 2:
        // One stage a step: find a seed, steer to it, then, once on it, eat it with a chance of 1
        // in 30.
        if (PestkiList.Count() == 0) {
            Mode = 0;
            NewRandomTarget(*this);
        } else if (TPestka* seed = TargetSeed(); !seed) {
            // May find none; the worm asks again next tick.
            TargetObject = FindNearestPestka(X, Y);
        } else if (!seed->Contains(X, Y)) {
            TargetX = seed->X;
            TargetY = seed->Y;
        } else if (Random(30) == 0) {
            // Clears the target of every worm and fish seeking this seed,
            // this one too; the worm stays in mode 2.
            seed->Eat();
        }
        break;
    default:
        break;
    }

    const double reach = 1.5 * Size;
    UnderCursor = X - reach <= MouseX && MouseX <= X + reach && Y - reach <= MouseY &&
                  MouseY <= Y + reach;
    // Kill only sets Dead; the worm stays in the list for the update pass to deal with.
    if (UnderCursor && RightPressed) Kill();
}

void TRobak::Draw() const {
    const double s = Size;
    const double body = s * BodyScale;
    PushModel();
    MoveBy(X, Y);

    // The shadow lies down and to the right of the worm.
    PushModel();
    SetColor(0, 0, 0, 0.2);
    // Moved before turning, so the shadow falls the same way whatever the heading.
    MoveBy(0.2 * s, -0.2 * s);
    TurnBy(Heading);
    DrawSpriteCell(Cell, SlotIcons, 8, 0, 0, body);
    PopModel();

    TurnBy(Heading);
    SetColor(ColorR, ColorG, ColorB, 1);
    // The right-hand legs mirrored first, then the left-hand ones. The
    // offsets below are added to radians as they stand: the swing the
    // pictures were drawn for.
    for (const double side : {-1.0, 1.0}) {
        // The two sides swing 90 degrees of phase apart.
        const double p = Phase * DegToRad + 45 * side;
        // Needed again for the second side, because the feelers leave the alpha at 0.5.
        SetColor(ColorR, ColorG, ColorB, 1);

        PushModel();
        // Mirrors everything after it, so one set of offsets and angles serves both sides.
        ScaleBy(side, 1);
        MoveBy(-0.1 * s, 0.1 * s);
        TurnBy(25 * std::sin(p) - 45);
        // Drawn off its centre, so the leg swings about a point near the body.
        DrawSpriteCell(WormLegCell, SlotIcons, 8, -0.5 * s, 0, s);
        PopModel();

        PushModel();
        ScaleBy(side, 1);
        MoveBy(-0.1 * s, -0.1 * s);
        TurnBy(32 * std::sin(p + 30) + 10);
        DrawSpriteCell(WormLegCell, SlotIcons, 8, -0.7 * s, 0, s);
        PopModel();

        PushModel();
        ScaleBy(side, 1);
        if (BigHindLegs) {
            MoveBy(-0.1 * s, -0.3 * s);
            TurnBy(15 * std::sin(p + 90) + 60);
            DrawSpriteCell(WormHindLegCell, SlotIcons, 8, -0.6 * s, 0, s);
        } else {
            MoveBy(-0.1 * s, -0.2 * s);
            TurnBy(25 * std::sin(p + 90) + 10);
            DrawSpriteCell(WormLegCell, SlotIcons, 8, -0.6 * s, 0, 0.7 * s);
        }
        PopModel();

        if (HasFeelers) {
            SetColor(ColorR, ColorG, ColorB, 0.5);
            PushModel();
            ScaleBy(side, 1);
            MoveBy(0, 0.8 * s);
            const double f = Flutter * DegToRad;
            // The product of two waves stays within -1..1, which keeps the feeler between -90 and
            // -50 degrees.
            TurnBy(20 * std::sin(4 * f + 42 * side + 20) * std::cos(13.3 * f + 32 * side) - 70);
            DrawSpriteCell(WormFeelerCell, SlotIcons, 8, -s, 0, 1.1 * s);
            PopModel();
        }
    }

    // The body on top of the legs.
    SetColor(ColorR, ColorG, ColorB, 1);
    DrawSpriteCell(Cell, SlotIcons, 8, 0, 0, body);
    PopModel();
}

int32_t AllowedRobaki() { return RoundInt(EffectAmount[ItemWorms] * 20 / 100.0); }

void ProcessRobaki() {
    // Painted worms count too, so ambient ones stop while the tool has filled the list. Random is
    // drawn only when the switch is on.
    if (EffectOn[SwitchOf(ItemWorms)] && Random(20) == 0 && RobakiList.Count() < AllowedRobaki())
        TRobak::CreateRandom();

    RobakiList.UpdatePass(&TRobak::Step, &TRobak::Burst);

    if (MayPaint(ItemWorms) && Random(8) == 0) {
        const double size = Random(10) + 4;
        const TThrow t = NearPointer(20);
        TRobak::Create(size, t.X, t.Y);
    }
}

void RenderRobaki() { DrawBlended(RobakiList); }

// New worms are added at the end, so the newest are the ones killed.
void TrimRobaki() { RobakiList.KillFrom(AllowedRobaki()); }
