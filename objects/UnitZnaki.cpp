#include "objects/UnitZnaki.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "objects/UnitParticles.h"
#include "core/InputSource.h"
#include "core/Items.h"
#include "core/KeyTable.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TZnak> ZnakiList;

namespace {
constexpr double MaxThrow = 4;
constexpr double RockLimit = 45;
constexpr int32_t ShrinkTicks = 40;
constexpr double MinGrowingHalfSize = 10;
}

TZnak::TZnak(double x, double y, double vx, double vy) : X(x), Y(y) {
    // Drawn in the order of the fields.
    Size = Random() * 50 + 40;
    Spin = Random() - 0.5;
    if (Random(2) == 0) {
        Character = static_cast<char>('0' + Random(10));
    } else {
        Character = static_cast<char>('A' + Random(26));
    }
    ColorR = Random();
    ColorG = Random();
    ColorB = Random();
    Alpha = 1 - Random() * 0.1;
    ClampLength(vx, vy, MaxThrow);
    VX = vx;
    VY = vy;
}

TZnak* TZnak::Create(double x, double y, double vx, double vy) {
    return ZnakiList.Add(std::make_unique<TZnak>(x, y, vx, vy));
}

TZnak* TZnak::CreateRandom() {
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    const double vx = (Random() - 0.5) * 1;
    const double vy = (Random() - 0.5) * 1;
    return Create(x, y, vx, vy);
}

void TZnak::Burst() {
    if (StartBurst()) SoundPop(Size);
}

bool TZnak::StartBurst() {
    if (GrowTimer > 0 || BurstTimer != 0) return false;
    BurstTimer = 1;
    const int32_t count = Random(20) + 5;
    ThrowBurst(count, X, Y, ColorR, ColorG, ColorB, 14, 3);
    return true;
}

void TZnak::Step() {
    X += VX;
    Y += VY;
    Angle += Spin;

    if (Angle > RockLimit) Spin = -std::fabs(Spin);
    if (Angle < -RockLimit) Spin = std::fabs(Spin);

    // The letter is turned back but not moved back: it may stay a little
    // outside for a tick or two, and never slows down.
    TurnBackIntoField(X, Y, VX, VY, 1);

    // The full size, however small the letter is drawn.
    UnderCursor = X - Size <= MouseX && MouseX <= X + Size && Y - Size <= MouseY &&
                  MouseY <= Y + Size;
    // Popped by the child's hand, by button or key, the letter is named.
    if (UnderCursor && RightDown && StartBurst()) SoundPop(Size, Character);

    for (const TKeyRow& row : KeyTable)
        if (!row.NeedsAltGr && !row.NeedsShift && row.Character == static_cast<uint8_t>(Character) &&
            Inp->KeyWentDown(row.Code) && StartBurst())
            SoundPlink(Size, Character);

    if (BurstTimer > 0) {
        ++BurstTimer;
        if (BurstTimer > ShrinkTicks) Dead = true;
    }
    if (GrowTimer > 0) --GrowTimer;
}

double TZnak::DrawnHalfSize() const {
    if (GrowTimer > 0) return std::fmax(Size / ((GrowTimer + 9) / 10.0), MinGrowingHalfSize);
    if (BurstTimer > 0) return Size / ((BurstTimer + 1) / 2.0);
    return Size;
}

void TZnak::Draw() const {
    const std::string_view text(&Character, 1);
    const double h = DrawnHalfSize();
    PushModel();
    MoveBy(X, Y);

    PushModel();
    MoveBy(15, -15);
    TurnBy(Angle);
    SetColor(0, 0, 0, 0.2);
    DrawFontText(text, 0, 0, 0, h);
    PopModel();

    PushModel();
    TurnBy(Angle);
    if (UnderCursor) {
        const double pulse = 0.4 * std::sin(FrameCount / 5.0);
        SetColor(std::fmax(ColorR - pulse, 0), std::fmax(ColorG - pulse, 0), std::fmax(ColorB - pulse, 0), 1);
    } else {
        SetColor(ColorR, ColorG, ColorB, Alpha);
    }
    DrawFontText(text, 0, 0, 0, h);
    PopModel();
    PopModel();
}

int32_t AllowedZnaki() { return RoundInt(EffectAmount[ItemLetters] * 5 / 100.0); }

void ProcessZnaki() {
    // Bursting letters count: a new one comes only once a burst one is gone.
    if (EffectOn[SwitchOf(ItemLetters)] && Random(30) == 0 && ZnakiList.Count() < AllowedZnaki())
        TZnak::CreateRandom();

    ZnakiList.UpdatePass(&TZnak::Step);

    if (MayPaint(ItemLetters) && Random(8) == 0) {
        const TThrow t = ThrowFromPointer(20, 5);
        TZnak::Create(t.X, t.Y, t.VX, t.VY);
    }
}

void RenderZnaki() { DrawBlended(ZnakiList); }

void TrimZnaki() {
    for (int i = AllowedZnaki(); i < ZnakiList.Count(); ++i) ZnakiList.Item(i)->Burst();
}

void SwitchOffZnaki() {
    for (TZnak* letter : ZnakiList) letter->Burst();
    ZnakiList.Clear();
}
