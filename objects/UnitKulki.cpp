#include "objects/UnitKulki.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "core/Items.h"
#include "core/MathHelpers.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/Sounds.h"
#include "core/World.h"


TObjectList<TKulka> KulkiList;

namespace {
constexpr double MaxThrow = 15;
constexpr double MaxBumpSpeed = 2 * MaxThrow;
// What every contact with an edge keeps of each velocity component.
constexpr double EdgeLoss = 0.98 * 0.98;
constexpr double Gravity = 0.08;

double Speed(const TKulka& b) { return std::sqrt(b.VX * b.VX + b.VY * b.VY); }

// The one touch test of both searches, so that they agree to the last bit.
double CentreDistance(const TKulka& a, const TKulka& b) { return Distance(a.X, a.Y, b.X, b.Y); }

// a is being stepped and touches b, whose centres lie d apart: both are
// pushed apart, each the harder the bigger the other is, and b is put where
// it just touches a.
void Bump(TKulka& a, TKulka& b, double d) {
    double ux = 0, uy = -1;  // coincident centres: b counts as straight below a
    // Centres so close that the squared distance underflows to 0 count as
    // coincident too: dividing by that 0 would make the velocities infinite.
    if (d > 0) {
        ux = (b.X - a.X) / d;
        uy = (b.Y - a.Y) / d;
    }
    const double r = a.Size + b.Size;
    const double m = Speed(a) + Speed(b);
    const double wa = a.Size / r;
    const double wb = b.Size / r;
    a.VX = 0.98 * a.VX - 0.98 * (m * wb / 6) * ux;
    a.VY = 0.98 * a.VY - 0.98 * (m * wb / 6) * uy;
    b.VX = 0.98 * b.VX + 0.98 * (m * wa / 6) * ux;
    b.VY = 0.98 * b.VY + 0.98 * (m * wa / 6) * uy;
    b.X = a.X + r * ux;
    b.Y = a.Y + r * uy;
    // Each bump gives both balls a share of their summed speeds, so in a
    // thick pile, where a ball meets dozens of others in one step, the
    // speeds would multiply until they overflow and the balls vanish as
    // NaN. One meeting of two balls at the fastest throw leaves them under
    // 20; only many meetings in one step reach twice that throw, the bound.
    ClampLength(a.VX, a.VY, MaxBumpSpeed);
    ClampLength(b.VX, b.VY, MaxBumpSpeed);
    a.SetRoll();
    b.SetRoll();
}

bool Touches(const TKulka& a, const TKulka& b, double& d) {
    d = CentreDistance(a, b);
    return d <= a.Size + b.Size;
}

// Every other ball, in list order, dead ones included.
void CollideAllPairs(TKulka& a) {
    for (TKulka* b : KulkiList) {
        if (b == &a) continue;
        double d;
        if (Touches(a, *b, d)) Bump(a, *b, d);
    }
}
}  // namespace

// A uniform grid over the playfield that the update pass keeps current: each
// ball is filed in the cell of its centre (balls outside the playfield in the
// nearest edge cell), and re-filed whenever its step or a bump moves it. A
// ball's step touches only balls whose centres lie within its own radius plus
// the largest radius, so only the cells of that square are searched. The
// contacts are then taken in list order, as the plain loop takes them; within
// one step the only ball that moves is the one just bumped, so the touch test
// gives the same answer whether it is made before the first bump or when the
// plain loop comes to the ball.
class TBallGrid {
public:
    void Build() {
        nx_ = std::max(1, TruncInt(std::ceil(WorldWidth / CellSize)));
        ny_ = std::max(1, TruncInt(std::ceil(WorldHeight / CellSize)));
        cells_.resize(size_t(nx_) * size_t(ny_));
        for (auto& c : cells_) c.clear();
        maxSize_ = 0;
        int32_t order = 0;
        for (TKulka* b : KulkiList) {
            b->order_ = order++;
            b->gridCell_ = -1;
            maxSize_ = std::max(maxSize_, b->Size);
            Place(*b);
        }
    }

    // Re-files b after it has moved.
    void Place(TKulka& b) {
        const int32_t cell = CellIndex(Column(b.X), Row(b.Y));
        if (cell == b.gridCell_) return;
        if (b.gridCell_ >= 0) Remove(b);
        auto& list = cells_[size_t(cell)];
        b.gridCell_ = cell;
        b.gridSlot_ = int32_t(list.size());
        list.push_back(&b);
    }

    void Remove(TKulka& b) {
        auto& list = cells_[size_t(b.gridCell_)];
        TKulka* last = list.back();
        list[size_t(b.gridSlot_)] = last;
        last->gridSlot_ = b.gridSlot_;
        list.pop_back();
        b.gridCell_ = b.gridSlot_ = -1;
    }

    // A whole step of a: its move, then its collisions.
    void Step(TKulka& a) {
        a.Move();
        Place(a);
        contacts_.clear();
        // A margin well beyond any rounding of the touch test.
        const double reach = a.Size + maxSize_ + 1;
        const double mx = 1e-9 * std::fabs(a.X), my = 1e-9 * std::fabs(a.Y);
        const int32_t c0 = Column(a.X - reach - mx), c1 = Column(a.X + reach + mx);
        const int32_t r0 = Row(a.Y - reach - my), r1 = Row(a.Y + reach + my);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                for (TKulka* b : cells_[size_t(CellIndex(c, r))]) {
                    // Clearly apart: no square root. The rest take the exact test.
                    const double dx = b->X - a.X, dy = b->Y - a.Y, reachB = a.Size + b->Size;
                    if (dx * dx + dy * dy > reachB * reachB * 1.0000001) continue;
                    double d;
                    if (b != &a && Touches(a, *b, d)) contacts_.push_back({b->order_, b, d});
                }
        std::sort(contacts_.begin(), contacts_.end(),
                  [](const Contact& p, const Contact& q) { return p.order < q.order; });
        for (const Contact& c : contacts_) {
            Bump(a, *c.ball, c.distance);
            Place(*c.ball);
        }
        if (a.Dead) Remove(a);
    }

private:
    // About a small ball's diameter: a big ball's search spans 5 x 5 cells.
    static constexpr double CellSize = 28;

    struct Contact {
        int32_t order;
        TKulka* ball;
        double distance;
    };

    // Monotone in x, so a range of positions maps to a range of columns.
    int32_t Column(double x) const {
        return std::clamp(TruncInt(std::floor(x / CellSize)), 0, nx_ - 1);
    }
    int32_t Row(double y) const {
        return std::clamp(TruncInt(std::floor(y / CellSize)), 0, ny_ - 1);
    }
    int32_t CellIndex(int32_t c, int32_t r) const { return r * nx_ + c; }

    int32_t nx_ = 1, ny_ = 1;
    double maxSize_ = 0;
    std::vector<std::vector<TKulka*>> cells_;
    std::vector<Contact> contacts_;
};

namespace {
TBallGrid Grid;
}

TKulka::TKulka(double x, double y, double vx, double vy) : X(x), Y(y) {
    Size = Random() * 35 + 7;
    Spin = (Random() - 0.5) * 3;
    Cell = BallCells[size_t(Random(2))];
    ColorR = Random();
    ColorG = Random();
    ColorB = Random();
    Alpha = 1 - Random() * 0.1;
    ClampLength(vx, vy, MaxThrow);
    VX = vx;
    VY = vy;
}

void TKulka::Burst() {
    SoundPop(Size);
    const int32_t count = Random(10) + 5;
    ThrowBurst(count, X, Y, ColorR, ColorG, ColorB, 14, 2);
}

TKulka* TKulka::Create(double x, double y, double vx, double vy) {
    return KulkiList.Add(std::make_unique<TKulka>(x, y, vx, vy));
}

TKulka* TKulka::CreateRandom() {
    const double x = Random(WorldWidth);
    const double y = Random(WorldHeight);
    const double vx = (Random() - 0.5) * 3;
    const double vy = (Random() - 0.5) * 3;
    return Create(x, y, vx, vy);
}

void TKulka::SetRoll() { Spin = -Sign(VX) * 2 * std::sqrt(VX * VX + VY * VY); }

void TKulka::Move() {
    X += VX;
    Y += VY;
    // Gravity only off the floor.
    if (Y > Size) VY = VY * 0.99 - Gravity;
    VX = VX * 0.99;
    Angle += Spin;
    if (Angle >= 360) Angle -= 360;
    if (Angle < 0) Angle += 360;

    if (X <= Size) {
        VX = std::fabs(VX) * EdgeLoss;
        VY = VY * EdgeLoss;
        X = Size;
        SetRoll();
    }
    if (X >= WorldWidth - Size) {
        VX = -std::fabs(VX) * EdgeLoss;
        VY = VY * EdgeLoss;
        X = WorldWidth - Size;
        SetRoll();
    }
    if (Y <= Size) {
        VY = std::fabs(VY + Gravity) * EdgeLoss;
        VX = VX * EdgeLoss;
        Y = Size;
        SetRoll();
    }
    if (Y >= WorldHeight - Size) {
        VY = -std::fabs(VY) * EdgeLoss;
        VX = VX * EdgeLoss;
        Y = WorldHeight - Size;
        SetRoll();
    }

    UnderCursor = X - Size <= MouseX && MouseX <= X + Size && Y - Size <= MouseY &&
                  MouseY <= Y + Size;
    if (UnderCursor && RightDown) Kill();
}

void TKulka::Step() {
    Move();
    CollideAllPairs(*this);
}

void TKulka::Draw() const {
    PushModel();
    MoveBy(X, Y);

    PushModel();
    MoveBy(5, -5);
    TurnBy(Angle);
    SetColor(0, 0, 0, 0.2);
    DrawSpriteCell(Cell, SlotIcons, 8, 0, 0, Size);
    PopModel();

    PushModel();
    TurnBy(Angle);
    if (UnderCursor) {
        const double pulse = 0.4 * std::sin(FrameCount / 5.0);
        SetColor(std::fmax(ColorR - pulse, 0), std::fmax(ColorG - pulse, 0), std::fmax(ColorB - pulse, 0), 1);
    } else {
        SetColor(ColorR, ColorG, ColorB, Alpha);
    }
    DrawSpriteCell(Cell, SlotIcons, 8, 0, 0, Size);
    PopModel();

    PopModel();
}

int32_t AllowedKulki() { return RoundInt(EffectAmount[ItemBalls] * 5 / 100.0); }

void ProcessKulki(TBallSearch search) {
    if (EffectOn[SwitchOf(ItemBalls)] && Random(30) == 0 && KulkiList.Count() < AllowedKulki())
        TKulka::CreateRandom();

    if (search == TBallSearch::Grid) {
        Grid.Build();
        KulkiList.UpdatePass([](TKulka& b) { Grid.Step(b); }, &TKulka::Burst);
    } else {
        KulkiList.UpdatePass(&TKulka::Step, &TKulka::Burst);
    }

    if (MayPaint(ItemBalls) && Random(8) == 0) {
        const TThrow t = ThrowFromPointer(20, 5);
        TKulka::Create(t.X, t.Y, t.VX, t.VY);
    }
}

void RenderKulki() { DrawBlended(KulkiList); }

void TrimKulki() { KulkiList.KillFrom(AllowedKulki()); }
