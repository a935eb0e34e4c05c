#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/PaintRuleCheck.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr double Loss = 0.98 * 0.98;

// The playfield is 800 x 450 and the pointer starts at (0, 0), button up.
class KulkiTest : public WorldTest {
protected:
    // A ball in the list with a known size and colour and no spin.
    static TKulka* BallAt(double x, double y, double vx, double vy, double size) {
        TKulka* b = TKulka::Create(x, y, vx, vy);
        b->Size = size;
        b->Spin = 0;
        b->ColorR = 0.25, b->ColorG = 0.5, b->ColorB = 0.75;
        return b;
    }
    static double Speed(const TKulka& b) { return std::sqrt(b.VX * b.VX + b.VY * b.VY); }
    static void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    static int ParticlesInColour(double r, double g, double b) {
        int n = 0;
        for (const TParticle* p : ParticlesList)
            n += p->ColorR == r && p->ColorG == g && p->ColorB == b;
        return n;
    }
};

TEST_F(KulkiTest, CreateShortensTheVelocityToFifteen) {
    struct Case {
        double vx, vy, wantVX, wantVY;
    };
    const Case cases[] = {
        {3, 4, 3, 4}, {0, 0, 0, 0}, {9, 12, 9, 12}, {30, -40, 9, -12}, {0, -300, 0, -15},
    };
    for (const Case& c : cases) {
        TKulka b(100, 200, c.vx, c.vy);
        EXPECT_NEAR(b.VX, c.wantVX, 1e-12) << c.vx << "," << c.vy;
        EXPECT_NEAR(b.VY, c.wantVY, 1e-12) << c.vx << "," << c.vy;
        EXPECT_EQ(b.X, 100);
        EXPECT_EQ(b.Y, 200);
    }
}

TEST_F(KulkiTest, CreateStartsEveryFieldInItsRange) {
    std::set<int32_t> cells;
    for (int i = 0; i < 300; ++i) {
        TKulka b(1, 2, 0, 0);
        b.Burst();
        EXPECT_TRUE(b.Size >= 7 && b.Size < 42) << b.Size;
        EXPECT_EQ(b.Angle, 0);
        EXPECT_TRUE(b.Spin >= -1.5 && b.Spin < 1.5) << b.Spin;
        EXPECT_TRUE(b.ColorR >= 0 && b.ColorR < 1 && b.ColorG < 1 && b.ColorB < 1);
        EXPECT_TRUE(b.Alpha > 0.9 && b.Alpha <= 1) << b.Alpha;
        EXPECT_FALSE(b.Dead);
        EXPECT_FALSE(b.UnderCursor);
        cells.insert(b.Cell);
    }
    EXPECT_EQ(cells, (std::set<int32_t>{12, 13}));
    // Each ball's burst.
    EXPECT_GE(ParticlesList.Count(), 300 * 5);
    EXPECT_LE(ParticlesList.Count(), 300 * 14);
}

TEST_F(KulkiTest, CreateRandomPlacesABallOnWholeNumbersWithASlowThrow) {
    for (int i = 0; i < 200; ++i) {
        const TKulka* b = TKulka::CreateRandom();
        EXPECT_EQ(b->X, std::floor(b->X));
        EXPECT_EQ(b->Y, std::floor(b->Y));
        EXPECT_TRUE(b->X >= 0 && b->X < 800 && b->Y >= 0 && b->Y < 450);
        EXPECT_TRUE(std::fabs(b->VX) <= 1.5 && std::fabs(b->VY) <= 1.5);
    }
    EXPECT_EQ(KulkiList.Count(), 200);
}

// One ball alone, one step: move, gravity off the floor, drag, then the
// edges, each contact damping both components and putting the ball back.
TEST_F(KulkiTest, StepMovesFallsAndBouncesOffTheEdges) {
    struct Case {
        const char* what;
        double x, y, vx, vy, size;
        double wantX, wantY, wantVX, wantVY;
    };
    const double s = 20;
    const Case cases[] = {
        {"in the air", 400, 200, 2, 3, s, 402, 203, 2 * 0.99, 3 * 0.99 - 0.08},
        {"just above the floor", 400, 20.5, 1, 0, s, 401, 20.5, 0.99, -0.08},
        // After the move the centre is at Size: no gravity, then the floor.
        {"onto the floor", 400, 23, 1, -3, s, 401, 20, 0.99 * Loss, std::fabs(-3 + 0.08) * Loss},
        {"resting", 400, 20, 0, 0, s, 400, 20, 0, 0.08 * Loss},
        {"through the floor", 400, 25, 0, -10, s, 400, 20, 0, std::fabs(-10 + 0.08) * Loss},
        {"left wall", 22, 200, -4, 1, s, 20, 201, 4 * 0.99 * Loss, (0.99 - 0.08) * Loss},
        {"right wall", 778, 200, 4, 1, s, 780, 201, -4 * 0.99 * Loss, (0.99 - 0.08) * Loss},
        {"ceiling", 400, 428, 1, 4, s, 401, 430, 0.99 * Loss, -(4 * 0.99 - 0.08) * Loss},
        // Two rules in one step: each damps both components once.
        {"bottom-left corner", 21, 21, -3, -3, s, 20, 20, 3 * 0.99 * Loss * Loss,
         std::fabs(-3 * Loss + 0.08) * Loss},
        {"top-right corner", 779, 429, 3, 3, s, 780, 430, -3 * 0.99 * Loss * Loss,
         -(3 * 0.99 - 0.08) * Loss * Loss},
    };
    for (const Case& c : cases) {
        KulkiList.Clear();
        TKulka* b = BallAt(c.x, c.y, c.vx, c.vy, c.size);
        b->Step();
        EXPECT_DOUBLE_EQ(b->X, c.wantX) << c.what;
        EXPECT_DOUBLE_EQ(b->Y, c.wantY) << c.what;
        EXPECT_NEAR(b->VX, c.wantVX, 1e-12) << c.what;
        EXPECT_NEAR(b->VY, c.wantVY, 1e-12) << c.what;
    }
}

TEST_F(KulkiTest, AnEdgeSetsTheRollFromTheNewVelocity) {
    struct Case {
        double x, vx, vy;
    };
    // Moving right along the floor it turns clockwise (Spin below 0); a ball
    // standing still counts as moving right.
    const Case cases[] = {{400, 3, 0}, {400, -3, 0}, {400, 0, 0}, {400, -0.0, 0}, {20, -2, 0}};
    for (const Case& c : cases) {
        KulkiList.Clear();
        TKulka* b = BallAt(c.x, 20, c.vx, c.vy, 20);
        b->Step();  // the floor rule ends with SetRoll
        const double want = -(b->VX >= 0 ? 1 : -1) * 2 * Speed(*b);
        EXPECT_EQ(b->Spin, want) << c.x << " " << c.vx;
        EXPECT_EQ(b->Spin < 0, b->VX >= 0) << c.x << " " << c.vx;
    }
}

TEST_F(KulkiTest, AngleTurnsBySpinAndStaysInAFullTurn) {
    struct Case {
        double angle, spin, want;
    };
    const Case cases[] = {{10, 5, 15}, {358, 5, 3}, {2, -5, 357}, {355, 5, 0}, {0, -0.5, 359.5}};
    for (const Case& c : cases) {
        KulkiList.Clear();
        TKulka* b = BallAt(400, 200, 0, 0, 20);  // in the air: no SetRoll
        b->Angle = c.angle;
        b->Spin = c.spin;
        b->Step();
        EXPECT_DOUBLE_EQ(b->Angle, c.want) << c.angle << " " << c.spin;
    }
}

// A is stepped; B overlaps it. B (never A) is put to touch A, and each is
// pushed away by the other's share of their summed speeds.
TEST_F(KulkiTest, ACollisionMovesTheOtherBallToTouchAndPushesByTheOthersSize) {
    struct Case {
        double ax, ay, avx, avy, aSize;
        double bx, by, bvx, bvy, bSize;
    };
    const Case cases[] = {
        {400, 200, 0, 0, 40, 430, 200, -1, 0, 10},  // big A, small B to its right
        {400, 200, 1, 0, 10, 400, 225, 0, 0, 40},   // small A, big B above
        {400, 200, 2, -1, 20, 380, 190, 0.5, 3, 20},
        {400, 200, 0, 0, 20, 400 + 21, 200 + 28, 0, 0, 15},  // exactly touching: 35 apart
    };
    for (const Case& c : cases) {
        KulkiList.Clear();
        TKulka* a = BallAt(c.ax, c.ay, c.avx, c.avy, c.aSize);
        TKulka* b = BallAt(c.bx, c.by, c.bvx, c.bvy, c.bSize);
        a->Step();
        // A's own move and air first (no edge is near).
        const double x = c.ax + c.avx, y = c.ay + c.avy;
        const double vx = c.avx * 0.99, vy = c.avy * 0.99 - 0.08;
        const double r = c.aSize + c.bSize;
        const double d = std::hypot(c.bx - x, c.by - y);
        ASSERT_LE(d, r);
        const double ux = (c.bx - x) / d, uy = (c.by - y) / d;
        const double m = std::hypot(vx, vy) + std::hypot(c.bvx, c.bvy);
        EXPECT_NEAR(a->VX, 0.98 * vx - 0.98 * m * (c.bSize / r) / 6 * ux, 1e-12);
        EXPECT_NEAR(a->VY, 0.98 * vy - 0.98 * m * (c.bSize / r) / 6 * uy, 1e-12);
        EXPECT_NEAR(b->VX, 0.98 * c.bvx + 0.98 * m * (c.aSize / r) / 6 * ux, 1e-12);
        EXPECT_NEAR(b->VY, 0.98 * c.bvy + 0.98 * m * (c.aSize / r) / 6 * uy, 1e-12);
        EXPECT_EQ(a->X, x);
        EXPECT_EQ(a->Y, y);
        EXPECT_NEAR(std::hypot(b->X - a->X, b->Y - a->Y), r, 1e-9);
        EXPECT_NEAR(b->X, x + r * ux, 1e-12);
        EXPECT_NEAR(b->Y, y + r * uy, 1e-12);
        EXPECT_EQ(a->Spin, -(a->VX >= 0 ? 1 : -1) * 2 * Speed(*a));
        EXPECT_EQ(b->Spin, -(b->VX >= 0 ? 1 : -1) * 2 * Speed(*b));
    }
}

TEST_F(KulkiTest, ASmallBallHitByABigOneFliesOffFasterThanTheBigOneRecoils) {
    TKulka* big = BallAt(400, 200, 3, 0, 40);
    TKulka* small = BallAt(450, 200, 0, 0, 10);  // 47 from big after its move
    big->Step();
    const double bigKick = std::fabs(big->VX - 0.98 * 3 * 0.99);
    EXPECT_GT(small->VX, 0);
    EXPECT_NEAR(small->VX / bigKick, 4, 1e-9);  // 40 / 10
}

TEST_F(KulkiTest, CoincidentCentresPutTheOtherBallStraightBelow) {
    TKulka* a = BallAt(400, 200, 0, 0, 30);  // after its step: (400, 200), VY -0.08
    TKulka* b = BallAt(400, 200, 0, 0, 12);
    a->Step();
    EXPECT_EQ(a->X, 400);
    EXPECT_EQ(a->Y, 200);
    EXPECT_EQ(b->X, 400);
    EXPECT_EQ(b->Y, 200 - 42);
    // Pushed apart along (0, -1): A up, B down, each by the other's share.
    const double m = 0.08;
    EXPECT_EQ(a->VX, 0);
    EXPECT_NEAR(a->VY, 0.98 * -0.08 + 0.98 * m * (12.0 / 42) / 6, 1e-15);
    EXPECT_EQ(b->VX, 0);
    EXPECT_NEAR(b->VY, -0.98 * m * (30.0 / 42) / 6, 1e-15);
}

TEST_F(KulkiTest, EveryOtherBallIsLookedAtInListOrderDeadOnesIncluded) {
    // A overlaps a dead ball D on its right (moving) and a still ball C on
    // its left. Each bump uses A's speed as the bumps before it left it, so
    // the order shows in A's velocity: D first, then C.
    TKulka* a = BallAt(400, 200, 0, 0, 20);  // after its step: (400, 200), V (0, -0.08)
    TKulka* d = BallAt(420, 200, 0, 2, 20);
    d->Kill();
    TKulka* c = BallAt(380, 200, 0, 0, 20);
    a->Step();
    EXPECT_NEAR(d->X, 440, 1e-12);
    EXPECT_NEAR(c->X, 360, 1e-12);
    EXPECT_GT(d->VX, 0);
    EXPECT_LT(c->VX, 0);

    double vx = 0, vy = -0.08;
    double m = std::hypot(vx, vy) + 2;  // D: u = (1, 0), half shares
    vx = 0.98 * vx - 0.98 * (m * 0.5 / 6);
    vy = 0.98 * vy;
    m = std::hypot(vx, vy);  // C: u = (-1, 0), still
    vx = 0.98 * vx + 0.98 * (m * 0.5 / 6);
    vy = 0.98 * vy;
    EXPECT_NEAR(a->VX, vx, 1e-15);
    EXPECT_NEAR(a->VY, vy, 1e-15);
    // The other way round C gives nothing (M is 0.08 only) and D the most.
    EXPECT_GT(std::fabs(a->VX + 0.98 * 0.98 * (2.08 * 0.5 / 6)), 0.01);
}

TEST_F(KulkiTest, TheRightButtonPopsTheBallUnderThePointer) {
    struct Case {
        double px, py;
        bool right, popped;
    };
    // The ball sits on the floor at (400, 20) with radius 20: its square.
    const Case cases[] = {
        {400, 20, true, true},   {380, 0, true, true},    {420, 40, true, true},
        {379.9, 20, true, false}, {400, 40.1, true, false}, {400, 20, false, false},
    };
    for (const Case& c : cases) {
        KulkiList.Clear();
        ParticlesList.Clear();
        TKulka* b = BallAt(400, 20, 0, 0, 20);
        PointAt(c.px, c.py);
        RightDown = c.right;
        ProcessKulki();
        EXPECT_EQ(KulkiList.Count(), c.popped ? 0 : 1) << c.px << "," << c.py;
        const int thrown = ParticlesInColour(0.25, 0.5, 0.75);
        if (c.popped) {
            EXPECT_TRUE(thrown >= 5 && thrown <= 14) << thrown;
        } else {
            EXPECT_EQ(thrown, 0);
            EXPECT_EQ(b->UnderCursor, c.px >= 380 && c.px <= 420 && c.py >= 0 && c.py <= 40);
        }
    }
}

TEST_F(KulkiTest, AllowedNumberRoundsHalvesToEven) {
    const std::pair<int32_t, int32_t> cases[] = {{10, 0}, {30, 2}, {50, 2}, {70, 4}, {90, 4},
                                                 {100, 5}, {2000, 100}};
    for (const auto& [amount, want] : cases) {
        EffectAmount[9] = amount;
        EXPECT_EQ(AllowedKulki(), want) << amount;
    }
}

TEST_F(KulkiTest, AmbientBallsAppearOnlyWhileOnAndUpToTheAllowedNumber) {
    struct Case {
        bool on;
        int32_t amount, want;
    };
    const Case cases[] = {{false, 100, 0}, {true, 10, 0}, {true, 30, 2}, {true, 100, 5}};
    for (const Case& c : cases) {
        KulkiList.Clear();
        EffectOn[6] = c.on;
        EffectAmount[9] = c.amount;
        int most = 0;
        for (int t = 0; t < 2000; ++t) {
            ProcessKulki();
            most = std::max(most, KulkiList.Count());
        }
        EXPECT_EQ(most, c.want) << c.on << " " << c.amount;
    }
}

TEST_F(KulkiTest, TrimKillsTheBallsBeyondTheAllowedNumberInListOrder) {
    std::vector<TKulka*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(BallAt(100 + 100 * i, 200, 0, 0, 20));
    EffectAmount[9] = 30;  // 2
    TrimKulki();
    for (size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(balls[i]->Dead, i >= 2) << i;
    ParticlesList.Clear();
    ProcessKulki();
    ASSERT_EQ(KulkiList.Count(), 2);
    EXPECT_EQ(KulkiList.Item(0), balls[0]);
    EXPECT_EQ(KulkiList.Item(1), balls[1]);
    EXPECT_GE(ParticlesInColour(0.25, 0.5, 0.75), 4 * 5);
    EXPECT_LE(ParticlesInColour(0.25, 0.5, 0.75), 4 * 14);
}

TEST_F(KulkiTest, AKilledBallStillBumpsInItsLastStep) {
    BallAt(400, 200, 0, 0, 20);  // killed, and stepped first
    TKulka* other = BallAt(425, 200, 0, 0, 20);
    EffectAmount[9] = 10;  // 0: both killed, but the first is stepped first
    TrimKulki();
    other->Dead = false;
    ProcessKulki();
    ASSERT_EQ(KulkiList.Count(), 1);
    EXPECT_EQ(KulkiList.Item(0), other);
    EXPECT_GT(other->X, 425);
}

TEST_F(KulkiTest, ThePanelsMinusOptionTrimsTheBalls) {
    for (int i = 0; i < 8; ++i) BallAt(60 + 90 * i, 200, 0, 0, 20);
    EffectAmount[9] = 40;  // 2 balls; one minus makes 30, still 2
    for (const auto& [x, y] : {std::pair{627.0, 426.0}, std::pair{33.0, 381.0}}) {
        PointAt(x, y);
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(CurrentTool, 9);
    ASSERT_EQ(EffectAmount[9], 30);
    int dead = 0;
    for (const TKulka* b : KulkiList) dead += b->Dead;
    EXPECT_EQ(dead, 6);
}

TEST_F(KulkiTest, SwitchingBallsOffBurstsEveryBallPaintedOrNot) {
    EffectOn[6] = true;
    for (int i = 0; i < 4; ++i) TKulka::CreateRandom();
    for (int i = 0; i < 3; ++i) BallAt(100 + 100 * i, 100, 0, 0, 20);
    PointAt(627, 426);  // the ball icon
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[6]);
    EXPECT_EQ(KulkiList.Count(), 0);
    EXPECT_GE(ParticlesList.Count(), 7 * 5);
    EXPECT_LE(ParticlesList.Count(), 7 * 14);
    EXPECT_GE(ParticlesInColour(0.25, 0.5, 0.75), 3 * 5);
}

TEST_F(KulkiTest, TheToolThrowsBallsWithAFifthOfThePointersMovement) {
    LeftDown = true;
    CurrentTool = 9;
    EffectAmount[9] = 10;  // the tool ignores the limit and the switch
    PointAt(400, 300);
    MouseDX = 20;  // right and down
    MouseDY = 30;
    int made = 0;
    for (int t = 0; t < 800; ++t) {
        KulkiList.Clear();
        ProcessKulki();
        if (KulkiList.Count() == 0) continue;
        ++made;
        const TKulka* b = KulkiList.Item(0);
        EXPECT_TRUE(std::fabs(b->X - 400) <= 10 && std::fabs(b->Y - 300) <= 10);
        EXPECT_TRUE(std::fabs(b->VX - 4) <= 0.5 && std::fabs(b->VY + 6) <= 0.5)
            << b->VX << "," << b->VY;
    }
    EXPECT_GT(made, 60);  // one tick in eight: about 100
    EXPECT_LT(made, 140);
}

TEST_F(KulkiTest, PaintingMakesNoDrawAtAllWhenTheRuleSaysNo) {
    ExpectNoPaintingWhenTheRuleSaysNo(9, 8, [] { ProcessKulki(); }, [] { return KulkiList.Count(); });
}

bool Finite(const TKulka& b) {
    return std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.VX) && std::isfinite(b.VY);
}

// Hundreds of balls in one spot meet hundreds of others in a single step:
// every bump shares out the summed speeds, and unbounded the speeds would
// overflow within the first tick.
TEST_F(KulkiTest, APileOfHundredsInOneCornerStaysFinite) {
    for (const TBallSearch search : {TBallSearch::Grid, TBallSearch::AllPairs}) {
        KulkiList.Clear();
        for (int i = 0; i < 400; ++i) {
            const double x = 20 + Random() * 5;
            const double y = 20 + Random() * 5;
            TKulka::Create(x, y, 0, 0);
        }
        double fastest = 0;
        for (int t = 0; t < 600; ++t) {
            ProcessKulki(search);
            for (const TKulka* b : KulkiList) {
                ASSERT_TRUE(Finite(*b)) << "tick " << t;
                fastest = std::max(fastest, Speed(*b));
                // Edges and bumps keep every centre near the playfield.
                ASSERT_TRUE(b->X > -100 && b->X < 900 && b->Y > -100 && b->Y < 550) << t;
            }
        }
        EXPECT_LE(fastest, 30 + 1e-9);
        EXPECT_EQ(KulkiList.Count(), 400);
    }
}

TEST_F(KulkiTest, CentresTooCloseForTheirDistanceToShowCountAsCoincident) {
    // Tiny balls whose centres differ, but whose squared distance underflows
    // to 0: the bump still has a direction, straight below.
    WorldWidth = WorldHeight = 0;
    TKulka* a = BallAt(0, 0, 0, 0, 1e-200);
    TKulka* b = BallAt(3e-200, 0, 0, 0, 1e-200);
    a->Step();
    EXPECT_TRUE(Finite(*a) && Finite(*b));
    EXPECT_EQ(b->X, a->X);
    EXPECT_LT(b->Y, a->Y);
}

// Every ball's state, exactly, in list order, and how many particles the
// freed ones have thrown.
std::string BallDigest() {
    std::string out = std::to_string(KulkiList.Count()) + " " +
                      std::to_string(ParticlesList.Count()) + "\n";
    char line[256];
    for (const TKulka* b : KulkiList) {
        std::snprintf(line, sizeof line, "%a %a %a %a %a %a %d %d\n", b->X, b->Y, b->VX, b->VY,
                      b->Angle, b->Spin, b->Dead, b->UnderCursor);
        out += line;
    }
    return out;
}

// The same seeded world through both searches: piles on the floor and in a
// corner, balls on the very same centres, trimmed balls that are stepped once
// more while dead, balls popped in the middle of the pass, painted and
// ambient balls, and a change of the playfield's height.
std::vector<std::string> RunBallWorld(uint64_t seed, TBallSearch search) {
    // Freeing balls draws random numbers for their bursts: before the seed.
    KulkiList.Clear();
    ParticlesList.Clear();
    RandomSeed(seed);
    MouseX = MouseY = MouseDX = MouseDY = 0;
    LeftDown = RightDown = false;
    CurrentTool = 0;
    WorldHeight = 450;
    EffectOn[6] = true;
    EffectAmount[9] = 2000;
    for (int i = 0; i < 250; ++i) {
        const double x = Random() * 800, y = Random() * 450;
        const double vx = (Random() - 0.5) * 20, vy = (Random() - 0.5) * 20;
        TKulka::Create(x, y, vx, vy);
    }
    for (int i = 0; i < 60; ++i) TKulka::Create(30, 30, 0, 0);  // all on one centre
    for (int i = 0; i < 20; ++i) {
        const TKulka* b = KulkiList.Item(i * 7);
        TKulka::Create(b->X, b->Y, 1, 0);  // on another ball's centre
    }
    std::vector<std::string> digests;
    for (int t = 0; t < 500; ++t) {
        if (t == 40) {
            LeftDown = true;
            CurrentTool = 9;
            MouseX = 600, MouseY = 400, MouseDX = 6, MouseDY = -4;
        }
        if (t == 120) LeftDown = false;
        if (t == 150) {
            EffectAmount[9] = 1500;  // 75: the rest die after one more step
            TrimKulki();
        }
        if (t == 170) {
            MouseX = 400, MouseY = 30;
            RightDown = true;
        }
        if (t == 200) RightDown = false;
        if (t == 260) {
            WorldHeight = 300;
            EffectAmount[9] = 2000;
            for (int i = 0; i < 10; ++i) {
                const TKulka* b = KulkiList.Item(i);
                TKulka::Create(b->X, b->Y, 0, 0);
            }
        }
        ProcessKulki(search);
        digests.push_back(BallDigest());
    }
    return digests;
}

TEST_F(KulkiTest, TheGridFindsTheSameContactsInTheSameOrderAsThePlainLoop) {
    for (const uint64_t seed : {1u, 2u}) {
        const std::vector<std::string> plain = RunBallWorld(seed, TBallSearch::AllPairs);
        int touching = 0, onFloor = 0;
        for (const TKulka* a : KulkiList) {
            onFloor += a->Y <= a->Size + 1;
            for (const TKulka* b : KulkiList)
                touching += a < b && std::hypot(a->X - b->X, a->Y - b->Y) <= a->Size + b->Size + 1e-9;
        }
        EXPECT_GT(onFloor, 10);
        EXPECT_GT(touching, 50);
        const std::vector<std::string> grid = RunBallWorld(seed, TBallSearch::Grid);
        ASSERT_EQ(plain.size(), grid.size());
        for (size_t t = 0; t < plain.size(); ++t)
            ASSERT_TRUE(grid[t] == plain[t]) << "seed " << seed << " tick " << t;
        // The run went through trimming and popping: balls died on the way.
        EXPECT_GT(ParticlesList.Count(), 100);
    }
}

}  // namespace
