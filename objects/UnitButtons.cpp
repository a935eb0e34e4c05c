/*
 * Keeps the floating boxes of two kinds: kind 0 drifts at a steady speed, kind 1 slows down and
 * can be dragged and thrown with the left button. Each tick ProcessButtons may add a random box,
 * recounts and steps the list, then lets the painting tools add more; RenderButtons draws the
 * result. A burst does not remove a box at once: it starts a timer that Step advances and Draw
 * shrinks by, until Step marks the box dead. BoxDragged is shared with the painting tools, so at
 * most one box is picked up at a time and nothing is painted meanwhile.
 */
#include "objects/UnitButtons.h"

#include <array>
#include <cmath>
#include <memory>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TButtonBox> ButtonsList;
// Boxes per kind, indexed by Kind, as counted in the latest update pass. Bursting boxes count
// until they leave the list, and painted ones only from the next pass.
int32_t BoxCount[2] = {0, 0};

namespace {
constexpr double MaxThrow = 4;
constexpr int32_t ShrinkTicks = 40;
constexpr std::array<int32_t, 4> LeafSlots = {SlotLeaf1, SlotLeaf2, SlotLeaf3, SlotLeaf4};

int32_t KindOfItem(int32_t item) { return item == ItemShapeBoxes ? 0 : 1; }

// While the tool may paint, adds a box on about one tick in eight. The kind also serves as the
// look.
void PaintBox(int32_t tool, int32_t kind) {
    if (!MayPaint(tool) || Random(8) != 0) return;
    const TThrow t = ThrowFromPointer(20, 5);
    TButtonBox::Create(kind, t.X, t.Y, t.VX, t.VY, kind);
}
}

// The look decides only the appearance and the kind only the motion. Kind 1 ignores the velocity
// passed in and starts with a small random drift.
TButtonBox::TButtonBox(int32_t kind, double x, double y, double vx, double vy, int32_t look)
    : X(x), Y(y), Kind(kind) {
    ClampLength(vx, vy, MaxThrow);
    if (look == 0) {
        Shape = Random(4);
        Size = Random() * 50 + 20;
        Size2 = Size + Random() * 40;
        Corners = Random(15) + 3;
        Angle = Random() * 360;
        ColorR = Random();
        ColorG = Random();
        ColorB = Random();
        Alpha = 1 - Random() * 0.1;
        Texture = -1;
    } else {
        Shape = ShapeRectangle;
        Size = Random() * 60 + 20;
        Size2 = Size + Random() * 20;
        Corners = 0;
        Angle = Random() * 360;
        ColorR = Random();
        ColorG = Random();
        ColorB = 0;
        Alpha = 1;
        Texture = LeafSlots[static_cast<size_t>(Random(4))];
    }
    if (kind == 0) {
        VX = vx;
        VY = vy;
    } else {
        VX = Random() - 0.5;
        VY = Random() - 0.5;
    }
}

// Releases BoxDragged if this box held it; otherwise no other box could be picked up and painting
// would stay blocked.
void TButtonBox::Leave() {
    TClaims<TButtonBox>::DropClaims(this, TLeaving::Freed);
    if (Dragged) BoxDragged = false;
}

TButtonBox* TButtonBox::Create(int32_t kind, double x, double y, double vx, double vy,
                               int32_t look) {
    return ButtonsList.Add(std::make_unique<TButtonBox>(kind, x, y, vx, vy, look));
}

TButtonBox* TButtonBox::CreateRandom(int32_t kind, int32_t look) {
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    const double vx = Random() - 0.5;
    const double vy = Random() - 0.5;
    return Create(kind, x, y, vx, vy, look);
}

// The test ignores Angle, so a turned box is still hit by its upright bounds. Only rectangles use
// Size2; other shapes are tested as a square of half-side Size.
bool TButtonBox::Contains(double px, double py) const {
    const double halfHeight = Shape == ShapeRectangle ? Size2 : Size;
    return X - Size <= px && px <= X + Size && Y - halfHeight <= py && py <= Y + halfHeight;
}

void TButtonBox::Burst() {
    // A second call does nothing, so holding the right button or trimming again neither restarts
    // the shrinking nor scatters more particles.
    if (BurstTimer != 0) return;
    BurstTimer = 1;
    SoundPop(Size);
    const int32_t count = Random(20) + 5;
    for (int32_t i = 0; i < count; ++i) {
        const double vx = (Random() - 0.5) * 10;
        const double vy = (Random() - 0.5) * 10;
        const double alpha = 1 - Random() * 0.1;
        const double size = Random() * 20 + 5;
        TParticle::Create(Shape, X, Y, vx, vy, ColorR, ColorG, ColorB, alpha, size, Texture, -1,
                          false, 1, 10);
    }
    TClaims<TButtonBox>::DropClaims(this, TLeaving::Bursting);
}

void TButtonBox::Step() {
    X += VX;
    Y += VY;
    BounceOffEdges(X, Y, VX, VY, 1, false);
    UnderCursor = Contains(MouseX, MouseY);

    if (Kind == 0) {
        // Slower than 0.3 turns one way, faster the other.
        Angle += std::sqrt(VX * VX + VY * VY) - 0.3;
        if (UnderCursor && RightDown) Burst();
    } else {
        VX *= 0.96;
        VY *= 0.96;
        if (UnderCursor && RightDown) Burst();
        if (!BoxDragged && UnderCursor && LeftPressed) {
            Dragged = true;
            // Used up: no later box and no tool sees this press.
            LeftPressed = false;
            BoxDragged = true;
        }
        if (Dragged) {
            // Undoes this step's own move, so the box follows the pointer.
            X = X + MouseDX - VX;
            // MouseDY runs opposite to Y, hence the minus here and in the throw below.
            Y = Y - MouseDY - VY;
            // Thrown with a fifth of the pointer's last movement on release.
            VX = 0.2 * MouseDX;
            VY = -0.2 * MouseDY;
            if (!LeftDown) {
                Dragged = false;
                BoxDragged = false;
            }
        }
        Angle += std::sqrt(VX * VX + VY * VY) / 6;
    }

    if (BurstTimer > 0) {
        ++BurstTimer;
        // The timer starts at 1 and grows by one per step, so the box dies on the 40th step.
        if (BurstTimer > ShrinkTicks) Dead = true;
    }
}

void TButtonBox::Draw() const {
    PushModel();
    double a = Size, b = Size2;
    if (BurstTimer != 0) {
        // Timer 1 gives a divisor of 1, full size; timer 3 gives 2, half size; timer 39 gives 20.
        const double shrink = (BurstTimer + 1) / 2.0;
        a = Size / shrink;
        b = Size2 / shrink;
    }
    MoveBy(X, Y);
    if (Dragged) {
        // The shadow stays at the box's true place; the box is lifted.
        PushModel();
        SetColor(0, 0, 0, 0.2);
        TurnBy(Angle);
        DrawShape(Shape, Corners, Texture, a, b);
        PopModel();
        // Moved before the turn below, so the lift has the same direction whatever the box's
        // angle.
        MoveBy(-14, 14);
    }
    if (UnderCursor) {
        // Swings between -0.4 and 0.4 about every 31 frames; the colour is kept from falling below
        // 0.
        const double pulse = 0.4 * std::sin(FrameCount / 5.0);
        SetColor(std::fmax(ColorR - pulse, 0), std::fmax(ColorG - pulse, 0), std::fmax(ColorB - pulse, 0), 1);
    } else {
        SetColor(ColorR, ColorG, ColorB, Alpha);
    }
    TurnBy(Angle);
    DrawShape(Shape, Corners, Texture, a, b);
    PopModel();
}

// An amount of 100 allows 5 boxes, 40 allows 2. Painting does not ask this limit.
int32_t AllowedButtons(int32_t item) { return RoundInt(EffectAmount[item] * 5 / 100.0); }

void ProcessButtons() {
    // Against the counts of the previous tick's pass.
    if (Random(30) == 0) {
        if (Random(2) == 0) {
            if (EffectOn[SwitchShapeBoxes] && BoxCount[0] < AllowedButtons(ItemShapeBoxes))
                TButtonBox::CreateRandom(0, 0);
        } else if (EffectOn[SwitchLeafBoxes] && BoxCount[1] < AllowedButtons(ItemLeafBoxes)) {
            TButtonBox::CreateRandom(1, 1);
        }
    }

    BoxCount[0] = BoxCount[1] = 0;
    ButtonsList.UpdatePass([](TButtonBox& box) {
        ++BoxCount[box.Kind];
        box.Step();
    }, &TButtonBox::Leave);

    // Painting follows the pass, so a box picked up in this tick has already set BoxDragged and
    // blocks it.
    PaintBox(ItemShapeBoxes, 0);
    PaintBox(ItemLeafBoxes, 1);
}

void RenderButtons() {
    SetBlending(true);
    // Runs backwards, so item 0 is painted last.
    for (int i = ButtonsList.Count() - 1; i >= 0; --i) ButtonsList.Item(i)->Draw();
    SetBlending(false);
}

// Keeps the first allowed boxes of the kind in list order and bursts the rest: with 2 allowed, the
// third onwards. Boxes already bursting take up places too.
void TrimButtons(int32_t item) {
    const int32_t kind = KindOfItem(item);
    const int32_t allowed = AllowedButtons(item);
    int32_t seen = 0;
    for (TButtonBox* box : ButtonsList)
        if (box->Kind == kind && ++seen > allowed) box->Burst();
}

void BurstAllButtons() {
    for (TButtonBox* box : ButtonsList) box->Burst();
}

void SwitchOffButtons(int32_t item) {
    const int32_t kind = KindOfItem(item);
    for (TButtonBox* box : ButtonsList)
        if (box->Kind == kind) box->Burst();
    // Reads the switches, so the caller must have updated them first. With both off the list is
    // emptied at once, without waiting for the shrinking.
    if (!EffectOn[SwitchShapeBoxes] && !EffectOn[SwitchLeafBoxes]) ButtonsList.Clear(&TButtonBox::Leave);
}
