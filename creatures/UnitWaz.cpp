#include "creatures/UnitWaz.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"

TObjectList<TWaz> WazList;

namespace {
constexpr double DegToRad = std::numbers::pi / 180;

double Jitter(double c) { return std::clamp(c + (Random() - 0.5) * 0.1, 0.0, 1.0); }

// What a segment follows: the one before it, or for segment 0 the leader that
// stands in on the head point.
struct TLink {
    double X, Y, Size;
    double ColorR, ColorG, ColorB;
};

TLink LinkOf(const TWazEl& e) { return {e.X, e.Y, e.Size, e.ColorR, e.ColorG, e.ColorB}; }

// The boxes by the cells of a coarse grid that their Contains rectangles
// cover, each cell in list order, so that a segment asks only the boxes of
// its own cell and still takes their tints in the order of the list. Built
// for one update pass of the snakes, during which no box moves or goes.
struct TBoxCells {
    static constexpr double Cell = 32;
    bool Built = false;
    int32_t Columns = 0, Rows = 0;
    std::vector<std::vector<int32_t>> Boxes;

    // Beyond an edge, in the edge's cells; NaN in the first.
    int32_t Column(double x) const { return std::clamp(TruncInt(std::floor(x / Cell)), 0, Columns - 1); }
    int32_t Row(double y) const { return std::clamp(TruncInt(std::floor(y / Cell)), 0, Rows - 1); }

    void Build() {
        Columns = TruncInt(WorldWidth / Cell) + 1;
        Rows = TruncInt(WorldHeight / Cell) + 1;
        Boxes.assign(size_t(Columns) * size_t(Rows), {});
        for (int32_t i = 0; i < ButtonsList.Count(); ++i) {
            const TButtonBox& b = *ButtonsList.Item(i);
            const double halfHeight = b.Shape == ShapeRectangle ? b.Size2 : b.Size;
            for (int32_t r = Row(b.Y - halfHeight); r <= Row(b.Y + halfHeight); ++r)
                for (int32_t c = Column(b.X - b.Size); c <= Column(b.X + b.Size); ++c)
                    Boxes[size_t(r) * size_t(Columns) + size_t(c)].push_back(i);
        }
        Built = true;
    }
    const std::vector<int32_t>& At(double x, double y) const {
        return Boxes[size_t(Row(y)) * size_t(Columns) + size_t(Column(x))];
    }
} BoxCells;
}

TWazEl::TWazEl(TWaz& owner, double x, double y, double vx, double vy, double colorR,
               double colorG, double colorB, int32_t shape, double size, double size2,
               int32_t corners)
    : Owner(owner), X(x), Y(y), VX(vx), VY(vy), Size(size), Size2(size2), Corners(corners),
      Shape(shape) {
    ColorR = Jitter(colorR);
    ColorG = Jitter(colorG);
    ColorB = Jitter(colorB);
    Angle = Random(360);
    Alpha = 1 - Random() * 0.1;
}

void TWazEl::Step() {
    X += VX;
    Y += VY;
    VX *= 0.94;
    VY *= 0.94;
    TurnBackIntoField(X, Y, VX, VY, 2);
    TintFromBoxes();
    UnderCursor = X - Size <= MouseX && MouseX <= X + Size && Y - Size <= MouseY &&
                  MouseY <= Y + Size;
    if (UnderCursor && RightDown) Owner.Kill();
}

void TWazEl::TintFromBoxes() {
    auto tint = [this](const TButtonBox* box) {
        if (!box->Contains(X, Y)) return;
        ColorR = Approach(ColorR, box->ColorR, 8);
        ColorG = Approach(ColorG, box->ColorG, 8);
        ColorB = Approach(ColorB, box->ColorB, 8);
    };
    if (BoxCells.Built) {
        for (const int32_t i : BoxCells.At(X, Y)) tint(ButtonsList.Item(i));
    } else {
        for (const TButtonBox* box : ButtonsList) tint(box);
    }
}

void TWazEl::Draw() const {
    PushModel();
    SetColor(ColorR, ColorG, ColorB, Alpha);
    MoveBy(X, Y);
    TurnBy(Angle);
    DrawShape(Shape, Corners, -1, Size, Size2);
    PopModel();
}

TWaz::TWaz(int32_t segmentCount, double x, double y, double vx, double vy, bool roaming)
    : X(x), Y(y), VX(vx), VY(vy), Roaming(roaming) {
    TargetX = Random(WorldWidth);
    TargetY = Random(WorldHeight);
    // One look for the whole chain.
    const int32_t shape = Random(4);
    const double s1 = Random() * 6 + 3;
    const double s2 = s1 + Random() * 6;
    const int32_t corners = Random(7) + 3;
    ColorR = Random();
    ColorG = Random();
    ColorB = Random();
    TargetColorR = Random();
    TargetColorG = Random();
    TargetColorB = Random();
    Segments.reserve(static_cast<size_t>(std::max(segmentCount, 0)));
    for (int32_t i = 0; i < segmentCount; ++i)
        Segments.emplace_back(*this, X, Y, 0, 0, ColorR, ColorG, ColorB, shape, s1, s2, corners);
}

void TWaz::Burst() {
    // A long chain is a big thing.
    SoundPop(static_cast<double>(Segments.size()));
    for (const TWazEl& e : Segments) {
        const double vx = (Random() - 0.5) * 10;
        const double vy = (Random() - 0.5) * 10;
        const double alpha = 1 - Random() * 0.1;
        TParticle::Create(e.Shape, e.X, e.Y, vx, vy, e.ColorR, e.ColorG, e.ColorB, alpha, e.Size,
                          -1, -1, false, 1, 10);
    }
}

TWaz* TWaz::Create(int32_t segmentCount, double x, double y, double vx, double vy,
                   bool roaming) {
    return WazList.Add(std::make_unique<TWaz>(segmentCount, x, y, vx, vy, roaming));
}

TWaz* TWaz::CreateRandom(int32_t segmentCount, bool roaming) {
    const double vx = Random() - 0.5;
    const double vy = Random() - 0.5;
    return Create(segmentCount, WorldWidth / 2, WorldHeight / 2, vx, vy, roaming);
}

void TWaz::SetHead(double px, double py, double dx, double dy) {
    X = px;
    Y = py;
    VX += dx;
    // dy counts downward.
    VY -= dy;
}

void TWaz::Step() {
    // Fresh every tick, so the gap between head and first segment varies.
    const TLink leader{X, Y, Random() * 20 + 5, ColorR, ColorG, ColorB};

    // A fast head makes a stiff chain, a slow one a loose chain.
    const double v = std::clamp(std::sqrt(VX * VX + VY * VY), 1.0, 10.0);
    const double k = (11 - v) / 3 + 1.7;

    const size_t n = Segments.size();
    for (size_t i = n; i-- > 0;) {
        TWazEl& e = Segments[i];
        const TLink p = i == 0 ? leader : LinkOf(Segments[i - 1]);
        const double l = p.Size + e.Size;
        const double a = AngleOf(p.X - e.X, p.Y - e.Y) * DegToRad;
        e.VX = (e.VX + std::sin(a) * l) / k;
        e.VY = (e.VY - std::cos(a) * l) / k;
    }

    // From the head down: each predecessor is already in place and coloured.
    for (size_t i = 0; i < n; ++i) {
        TWazEl& e = Segments[i];
        const TLink p = i == 0 ? leader : LinkOf(Segments[i - 1]);
        const double l = p.Size + e.Size;
        if (Distance(p.X, p.Y, e.X, e.Y) > l) {
            const double a = AngleOf(p.X - e.X, p.Y - e.Y);
            e.X = p.X - std::sin(a * DegToRad) * l;
            e.Y = p.Y + std::cos(a * DegToRad) * l;
            // Points away from the predecessor: rectangles lie along the chain.
            e.Angle = a;
        }
        e.ColorR = Approach(e.ColorR, p.ColorR, 5);
        e.ColorG = Approach(e.ColorG, p.ColorG, 5);
        e.ColorB = Approach(e.ColorB, p.ColorB, 5);
    }

    for (TWazEl& e : Segments) e.Step();

    if (Roaming) {
        X += VX;
        Y += VY;
        VX += (Random() - 0.5) * 0.2;
        VY += (Random() - 0.5) * 0.2;
        if (X < TargetX && VX < 3) VX += 0.2;
        if (X > TargetX && VX > -3) VX -= 0.2;
        if (Y < TargetY && VY < 3) VY += 0.2;
        if (Y > TargetY && VY > -3) VY -= 0.2;
        // Turned back in, not clamped: the chain may trail outside a while.
        TurnBackIntoField(X, Y, VX, VY, 1);
        if (Random(120) == 0) {
            TargetX = Random(WorldWidth);
            TargetY = Random(WorldHeight);
        }
    }

    ColorR = Approach(ColorR, TargetColorR, 40);
    ColorG = Approach(ColorG, TargetColorG, 40);
    ColorB = Approach(ColorB, TargetColorB, 40);
    if (Random(90) == 0) {
        TargetColorR = Random();
        TargetColorG = Random();
        TargetColorB = Random();
    }
}

void TWaz::Draw() const {
    for (const TWazEl& e : Segments) e.Draw();
}

int32_t AllowedWaz() { return RoundInt(EffectAmount[ItemSnake] * 5 / 100.0); }

void ProcessWaz() {
    if (EffectOn[SwitchOf(ItemSnake)] && Random(30) == 0 && WazList.Count() < AllowedWaz()) {
        // The first snake of an empty list is the one the pointer leads.
        if (WazList.Count() == 0)
            TWaz::CreateRandom(Random(50) + 30, false);
        else
            TWaz::CreateRandom(Random(50) + 20, true);
    }

    if (ButtonsList.Count() > 0) BoxCells.Build();
    WazList.UpdatePass(&TWaz::Step, &TWaz::Burst);
    BoxCells.Built = false;

    for (TWaz* snake : WazList)
        if (!snake->Roaming) snake->SetHead(MouseX, MouseY, MouseDX, MouseDY);

    if (MayPaint(ItemSnake) && Random(8) == 0) {
        const int32_t count = Random(50) + 20;
        const TThrow t = ThrowFromPointer(20, 5);
        TWaz::Create(count, t.X, t.Y, t.VX, t.VY, true);
    }
}

void RenderWaz() { DrawBlended(WazList); }

void TrimWaz() { WazList.KillFrom(AllowedWaz()); }
