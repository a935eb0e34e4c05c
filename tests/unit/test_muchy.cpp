#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "creatures/UnitMuchy.h"
#include "objects/UnitParticles.h"
#include "panel/ControlPanel.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/PaintRuleCheck.h"
#include "tests/support/WorldFixture.h"

namespace {

// The pointer globals are set by hand and the flies stepped directly; the
// playfield is 800 x 450 and the pointer starts at (0, 0), button up.
class MuchyTest : public WorldTest {
protected:
    // A still, wandering fly with a known size, speed limit and colour,
    // heading for its own place.
    static std::unique_ptr<TMucha> Fly(double x, double y, double size = 10) {
        auto f = std::make_unique<TMucha>(x, y, 0, 0, size);
        f->TargetX = x;
        f->TargetY = y;
        f->MaxSpeed = 3;
        f->ColorR = 0.25, f->ColorG = 0.5, f->ColorB = 0.75;
        return f;
    }
    static TMucha* FlyInList(double x, double y, double size = 10) {
        return MuchyList.Add(Fly(x, y, size));
    }
    static void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
    static int Burst(double size) { return RoundInt(size) + 1; }
};

TEST_F(MuchyTest, CreateStoresItsArgumentsAndStartsEveryOtherFieldInItsRange) {
    for (int i = 0; i < 300; ++i) {
        TMucha f(12.5, -3, 0.25, -0.75, 17);
        EXPECT_EQ(f.X, 12.5);
        EXPECT_EQ(f.Y, -3);
        EXPECT_EQ(f.VX, 0.25);
        EXPECT_EQ(f.VY, -0.75);
        EXPECT_EQ(f.Size, 17);
        EXPECT_EQ(f.Mode, 1);
        EXPECT_EQ(f.TargetX, std::floor(f.TargetX));
        EXPECT_EQ(f.TargetY, std::floor(f.TargetY));
        EXPECT_TRUE(f.TargetX >= 0 && f.TargetX < 800 && f.TargetY >= 0 && f.TargetY < 450);
        EXPECT_TRUE(f.MaxSpeed >= 1 && f.MaxSpeed < 7) << f.MaxSpeed;
        EXPECT_EQ(f.Tilt, 0);
        EXPECT_TRUE(f.Phase >= 0 && f.Phase < 1000);
        EXPECT_TRUE(f.ColorR >= 0 && f.ColorR < 1 && f.ColorG >= 0 && f.ColorG < 1 &&
                    f.ColorB >= 0 && f.ColorB < 1);
        EXPECT_FALSE(f.Dead);
        EXPECT_FALSE(f.UnderCursor);
        ParticlesList.Clear();
    }
}

TEST_F(MuchyTest, CreateRandomPlacesAFlyOfAWholeSizeFiveToTwentyFour) {
    std::set<double> sizes;
    for (int i = 0; i < 1000; ++i) {
        const TMucha* f = TMucha::CreateRandom();
        EXPECT_EQ(f->X, std::floor(f->X));
        EXPECT_EQ(f->Y, std::floor(f->Y));
        EXPECT_TRUE(f->X >= 0 && f->X < 800 && f->Y >= 0 && f->Y < 450);
        EXPECT_TRUE(std::fabs(f->VX) <= 0.5 && std::fabs(f->VY) <= 0.5);
        EXPECT_EQ(f->Mode, 1);
        sizes.insert(f->Size);
    }
    EXPECT_EQ(MuchyList.Count(), 1000);
    ASSERT_EQ(sizes.size(), 20u);
    EXPECT_EQ(*sizes.begin(), 5);
    EXPECT_EQ(*sizes.rbegin(), 24);
    for (double s : sizes) EXPECT_EQ(s, std::floor(s));
    EXPECT_EQ(TMucha::CreateRandomSized(9)->Size, 9);
}

TEST_F(MuchyTest, TheBurstThrowsRoundSizePlusOneParticlesAtTheFly) {
    // Sizes are whole numbers in the program; halves round to even.
    const std::pair<double, int> cases[] = {{5, 6}, {24, 25}, {12, 13}, {6.5, 7}, {7.5, 9}};
    for (const auto& [size, want] : cases) {
        ParticlesList.Clear();
        Fly(123, 45, size)->Burst();
        ASSERT_EQ(ParticlesList.Count(), want) << size;
        std::set<int32_t> shapes;
        for (const TParticle* p : ParticlesList) {
            EXPECT_EQ(p->X, 123);
            EXPECT_EQ(p->Y, 45);
            EXPECT_EQ(p->ColorR, 0.25);
            EXPECT_EQ(p->ColorG, 0.5);
            EXPECT_EQ(p->ColorB, 0.75);
            EXPECT_TRUE(p->Alpha > 0.9 && p->Alpha <= 1);
            EXPECT_TRUE(p->Size >= 0.1 && p->Size < size * 0.4 + 0.1) << p->Size;
            EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
            EXPECT_FALSE(p->LeavesField);
            EXPECT_EQ(p->Gravity, 1);
            EXPECT_EQ(p->Cell, -1);
            EXPECT_EQ(p->Texture, -1);
            shapes.insert(p->Shape);
        }
        if (want >= 20) {
            EXPECT_GT(shapes.size(), 1u);
        }
    }
}

TEST_F(MuchyTest, ThePushActsOnAnAxisOnlyWhileSlowerThanMaxSpeedTowardTheTarget) {
    // The fly is at (400, 200) with MaxSpeed 3; the jitter moves each speed
    // by at most 0.1 before the push, one push adds 0..1.
    struct Case {
        double vx, targetX;
        int push;  // +1 pushed right, -1 pushed left, 0 not pushed
    };
    const Case cases[] = {
        {2.5, 600, +1},  {3.5, 600, 0},  {-3.5, 600, +1}, {-2.5, 200, -1},
        {-3.5, 200, 0},  {3.5, 200, -1}, {0, 402.5, +1},  {0, 397.5, -1},
        {-2, 200, -1},   {2, 600, +1},
    };
    for (const Case& c : cases) {
        // Per axis: the same case along x and along y.
        for (int axis = 0; axis < 2; ++axis) {
            double sum = 0, most = -1e9, least = 1e9;
            const int n = 2000;
            for (int i = 0; i < n; ++i) {
                auto f = Fly(400, 200);
                (axis == 0 ? f->VX : f->VY) = c.vx;
                (axis == 0 ? f->TargetX : f->TargetY) = (axis == 0 ? c.targetX : c.targetX - 200);
                f->Step();
                // Measured toward the push (or rightward/upward when none).
                const double d = ((axis == 0 ? f->VX : f->VY) - c.vx) * (c.push < 0 ? -1 : 1);
                sum += d;
                most = std::max(most, d);
                least = std::min(least, d);
                // The other axis sits on its target and is not pushed.
                EXPECT_LE(std::fabs(axis == 0 ? f->VY : f->VX), 0.1 + 1e-12);
                ParticlesList.Clear();
            }
            const double mean = sum / n;
            SCOPED_TRACE(testing::Message() << "axis " << axis << " v " << c.vx << " target "
                                            << c.targetX);
            if (c.push == 0) {
                EXPECT_LE(most, 0.1 + 1e-12);
                EXPECT_GE(least, -0.1 - 1e-12);
            } else {
                // Uniform 0..1 plus the jitter: mean 0.5, sd about 0.3.
                EXPECT_NEAR(mean, 0.5, 0.05);
                EXPECT_GE(least, -0.1 - 1e-12);
                EXPECT_LT(least, 0.2);
                EXPECT_GT(most, 0.8);
                EXPECT_LT(most, 1.1);
            }
        }
    }
}

TEST_F(MuchyTest, PushedSpeedEndsAtMostOneAboveMaxSpeedAndNothingBrakes) {
    // A fly just under its limit, far from the target, goes over it by the
    // push; once past the target it keeps its speed but for the jitter.
    double most = 0;
    for (int i = 0; i < 2000; ++i) {
        auto f = Fly(100, 200);
        f->VX = 2.95;
        f->TargetX = 700;
        f->Step();
        most = std::max(most, f->VX);
        ParticlesList.Clear();
    }
    EXPECT_GT(most, 3.5);
    EXPECT_LT(most, 3 + 1);

    auto f = Fly(400, 200);
    f->VX = 5;
    f->TargetX = 390;  // behind it, but 5 > -MaxSpeed: pushed back by 0..1 only
    f->MaxSpeed = 7;
    f->Step();
    EXPECT_GT(f->VX, 5 - 1.1);
    EXPECT_LE(f->VX, 5 + 0.1);
    EXPECT_EQ(f->X, 405);
}

TEST_F(MuchyTest, EdgesTurnTheVelocityBackWithoutMovingTheFly) {
    struct Case {
        double x, y, vx, vy;
        int wantSignX, wantSignY;  // sign the velocity must have after the step; 0 any
    };
    const Case cases[] = {
        {805, 200, 2, 0, -1, 0},   // beyond the right edge
        {-5, 200, -2, 0, +1, 0},   // beyond the left edge
        {400, 460, 0, 2, 0, -1},   // above the top
        {400, -8, 0, -2, 0, +1},   // below the bottom
        {810, 470, 3, 3, -1, -1},  // past a corner
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            auto f = Fly(c.x, c.y);
            f->VX = c.vx;
            f->VY = c.vy;
            f->TargetX = 2000;  // pushes outward where it can
            f->TargetY = 2000;
            f->MaxSpeed = 7;
            f->Step();
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
            EXPECT_EQ(f->X, c.x + c.vx);  // not clamped back
            EXPECT_EQ(f->Y, c.y + c.vy);
            if (c.wantSignX < 0) { EXPECT_LE(f->VX, 0); }
            if (c.wantSignX > 0) { EXPECT_GE(f->VX, 0); }
            if (c.wantSignY < 0) { EXPECT_LE(f->VY, 0); }
            if (c.wantSignY > 0) { EXPECT_GE(f->VY, 0); }
            ParticlesList.Clear();
        }
    }
    // On the edge itself nothing turns: a fly at x 0 moving left keeps going.
    auto f = Fly(1, 200);
    f->VX = -1;
    f->TargetX = 0;
    f->Step();
    EXPECT_EQ(f->X, 0);
    EXPECT_LT(f->VX, -0.8);
}

TEST_F(MuchyTest, WingsBeatFasterForFasterFliesAndTheFlyLeansIntoItsFlight) {
    for (int i = 0; i < 500; ++i) {
        auto f = Fly(400, 200);
        f->MaxSpeed = 1 + (i % 7);
        f->VX = (i % 11) - 5;
        const double phase = f->Phase, maxSpeed = f->MaxSpeed;
        f->Step();
        EXPECT_NEAR(f->Phase - phase, 0.4 + maxSpeed / 10, 1e-9);
        EXPECT_EQ(f->Tilt, -8 * f->VX);
        ParticlesList.Clear();
    }
}

TEST_F(MuchyTest, TheHeldRightButtonCallsWanderingFliesAboutOneTickInTen) {
    // Per tick a wandering fly turns to chasing with 1/10 while the button is
    // held, and with 1/400 through the random mode (less 1/400 x 1/10 for
    // leaving again in the same tick): about 0.102 with the button, 0.0025
    // without. The pointer is far away, so no fly is swatted.
    PointAt(0, 0);
    const int n = 2000;
    for (bool right : {true, false}) {
        RightDown = right;
        std::vector<std::unique_ptr<TMucha>> flies;
        for (int i = 0; i < n; ++i) flies.push_back(Fly(400, 225));
        std::vector<int> when(n, -1);
        for (int t = 1; t <= 200; ++t)
            for (int i = 0; i < n; ++i) {
                TMucha& f = *flies[size_t(i)];
                f.X = 400, f.Y = 225;  // keep it off the pointer
                f.Step();
                if (when[size_t(i)] < 0 && f.Mode == 0) when[size_t(i)] = t;
            }
        int within10 = 0;
        double sum = 0;
        for (int w : when) {
            within10 += w >= 1 && w <= 10;
            sum += w < 0 ? 200 : w;
        }
        if (right) {
            // Geometric with p 0.102: mean 9.8, sd 9.3, so the mean of 2000
            // has sd 0.21; six of them either way.
            const double mean = sum / n;
            EXPECT_GT(mean, 8.5);
            EXPECT_LT(mean, 11.1);
            for (int w : when) EXPECT_GE(w, 1);
        } else {
            // 1 - (1 - 0.0025)^10 = 2.5%: about 50 of 2000, sd 7.
            EXPECT_GT(within10, 10);
            EXPECT_LT(within10, 95);
        }
        for (auto& f : flies) EXPECT_FALSE(f->Dead);
        flies.clear();
        ParticlesList.Clear();
    }
}

TEST_F(MuchyTest, AChasingFlyKeepsChasingAfterTheButtonIsReleased) {
    RightDown = false;
    const int n = 2000, ticks = 20;
    std::vector<std::unique_ptr<TMucha>> flies;
    for (int i = 0; i < n; ++i) {
        flies.push_back(Fly(400, 225));
        flies.back()->Mode = 0;
    }
    int left = 0;
    for (int i = 0; i < n; ++i) {
        TMucha& f = *flies[size_t(i)];
        for (int t = 0; t < ticks && f.Mode == 0; ++t) {
            PointAt(100 + 10 * t, 50 + 5 * t);  // a moving pointer far from the fly
            f.X = 400, f.Y = 225;
            f.Step();
            if (f.Mode == 0) {
                EXPECT_EQ(f.TargetX, MouseX);
                EXPECT_EQ(f.TargetY, MouseY);
            }
        }
        left += f.Mode != 0;
    }
    // Leaving takes the one-in-200 tick and then mode 1 (one in two):
    // 1 - (1 - 1/400)^20 = 4.9%, about 98 of 2000, sd 10.
    EXPECT_GT(left, 38);
    EXPECT_LT(left, 160);
}

TEST_F(MuchyTest, HeldStillTheRightButtonGathersTheFliesAndSwatsThemInReach) {
    EffectOn[4] = false;
    PointAt(400, 225);
    RightDown = true;
    int want = 0;
    for (int i = 0; i < 40; ++i) {
        TMucha* f = TMucha::CreateRandom();
        // Start out of reach of the pointer.
        if (std::fabs(f->X - 400) <= 60 && std::fabs(f->Y - 225) <= 60) f->X = 700;
        want += Burst(f->Size);
    }
    int ticks = 0;
    while (MuchyList.Count() > 0 && ticks < 5000) {
        // Step each fly as the list does; a fly dies only within 1.5 x Size
        // of the pointer in both x and y.
        MuchyList.UpdatePass([](TMucha& f) {
            f.Step();
            const double reach = 1.5 * f.Size;
            const bool inReach = std::fabs(f.X - MouseX) <= reach && std::fabs(f.Y - MouseY) <= reach;
            EXPECT_EQ(f.Dead, inReach) << f.X << "," << f.Y << " size " << f.Size;
            EXPECT_EQ(f.UnderCursor, inReach);
        }, &TMucha::Burst);
        ++ticks;
    }
    EXPECT_EQ(MuchyList.Count(), 0) << "after " << ticks << " ticks";
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(ParticlesList.Count(), want);
}

TEST_F(MuchyTest, TheHitBoxIsOneAndAHalfSizesAndIncludesItsEdges) {
    struct Case {
        double px, py;
        bool right, under;
    };
    // A still fly moves only from its next step on, so it is tested at
    // (400, 200); Size 10 makes the box 385..415 x 185..215.
    const Case cases[] = {
        {400, 200, true, true},    {385, 185, true, true},    {415, 215, true, true},
        {384.9, 200, true, false}, {400, 215.1, true, false}, {600, 300, true, false},
        {400, 200, false, true},
    };
    for (const Case& c : cases) {
        MuchyList.Clear();
        ParticlesList.Clear();
        TMucha* f = FlyInList(400, 200);
        PointAt(c.px, c.py);
        RightDown = c.right;
        ProcessMuchy();
        const bool burst = c.right && c.under;
        ASSERT_EQ(MuchyList.Count(), burst ? 0 : 1) << c.px << "," << c.py;
        if (burst) {
            EXPECT_EQ(ParticlesList.Count(), Burst(10));
        } else {
            EXPECT_EQ(ParticlesList.Count(), 0);
            EXPECT_EQ(f->UnderCursor, c.under) << c.px << "," << c.py;
        }
    }
}

TEST_F(MuchyTest, AllowedNumberIsAFifthOfTheAmount) {
    const std::pair<int32_t, int32_t> cases[] = {
        {10, 2}, {20, 4}, {50, 10}, {100, 20}, {110, 22}, {1990, 398}, {2000, 400}};
    for (const auto& [amount, n] : cases) {
        EffectAmount[5] = amount;
        EXPECT_EQ(AllowedMuchy(), n) << amount;
    }
}

TEST_F(MuchyTest, AmbientFliesAppearOnlyWhileOnAndUpToTheAllowedNumber) {
    struct Case {
        bool on;
        int32_t amount, ticks, want;
    };
    // One tick in 20: 400 flies take about 8000 ticks.
    const Case cases[] = {
        {false, 100, 3000, 0}, {true, 10, 3000, 2}, {true, 100, 3000, 20}, {true, 2000, 12000, 400}};
    for (const Case& c : cases) {
        MuchyList.Clear();
        ParticlesList.Clear();
        EffectOn[4] = c.on;
        EffectAmount[5] = c.amount;
        int most = 0;
        for (int t = 0; t < c.ticks; ++t) {
            ProcessMuchy();
            most = std::max(most, MuchyList.Count());
        }
        EXPECT_EQ(most, c.want) << c.on << " " << c.amount;
        EXPECT_EQ(MuchyList.Count(), c.want) << c.on << " " << c.amount;
        EXPECT_EQ(ParticlesList.Count(), 0);
    }
}

TEST_F(MuchyTest, TrimKillsTheFliesBeyondTheAllowedNumberInListOrder) {
    std::vector<TMucha*> flies;
    for (int i = 0; i < 5; ++i) flies.push_back(FlyInList(100 + 100 * i, 200, 5 + i));
    EffectAmount[5] = 10;
    TrimMuchy();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(flies[size_t(i)]->Dead, i >= 2) << i;
    EXPECT_EQ(ParticlesList.Count(), 0);
    ProcessMuchy();
    ASSERT_EQ(MuchyList.Count(), 2);
    EXPECT_EQ(MuchyList.Item(0), flies[0]);
    EXPECT_EQ(MuchyList.Item(1), flies[1]);
    EXPECT_EQ(ParticlesList.Count(), Burst(7) + Burst(8) + Burst(9));
    // Within the allowed number nothing is killed.
    TrimMuchy();
    for (const TMucha* f : MuchyList) EXPECT_FALSE(f->Dead);
}

TEST_F(MuchyTest, ThePanelsMinusOptionTrimsTheFlies) {
    for (int i = 0; i < 8; ++i) FlyInList(100 + 50 * i, 200);
    EffectAmount[5] = 20;  // 4 flies; one minus makes 10, 2 flies
    // Left click on the fly icon (item 5), then on the minus option under it.
    for (const auto& [x, y] : {std::pair{363.0, 426.0}, std::pair{33.0, 381.0}}) {
        PointAt(x, y);
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(CurrentTool, 5);
    ASSERT_EQ(EffectAmount[5], 10);
    int dead = 0;
    for (const TMucha* f : MuchyList) dead += f->Dead;
    EXPECT_EQ(dead, 6);
}

TEST_F(MuchyTest, SwitchingFliesOffBurstsEveryFlyPaintedOrNot) {
    EffectOn[4] = true;
    int want = 0;
    for (int i = 0; i < 4; ++i) want += Burst(TMucha::CreateRandom()->Size);
    for (int i = 0; i < 3; ++i) want += Burst(FlyInList(100 + 40 * i, 100, 24)->Size);
    CurrentTool = 5;
    PointAt(363, 426);  // the fly icon
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[4]);
    EXPECT_EQ(MuchyList.Count(), 0);
    EXPECT_EQ(ParticlesList.Count(), want);
}

TEST_F(MuchyTest, PaintingMakesNoDrawAtAllWhenTheRuleSaysNo) {
    ExpectNoPaintingWhenTheRuleSaysNo(5, 6, ProcessMuchy, [] { return MuchyList.Count(); });
}

TEST_F(MuchyTest, PaintedFliesAreThrownAlongThePointerIgnoringSwitchAndLimit) {
    LeftDown = true;
    CurrentTool = 5;
    EffectOn[4] = false;
    EffectAmount[5] = 10;
    PointAt(400, 200);
    MouseDX = 10;  // right and down
    MouseDY = 10;
    const int ticks = 8000;
    int made = 0;
    std::set<double> sizes;
    for (int t = 0; t < ticks; ++t) {
        const int before = MuchyList.Count();
        ProcessMuchy();
        if (MuchyList.Count() == before) continue;
        ++made;
        const TMucha* f = MuchyList.Item(MuchyList.Count() - 1);
        EXPECT_TRUE(std::fabs(f->X - 400) <= 10 && std::fabs(f->Y - 200) <= 10);
        EXPECT_TRUE(f->VX >= 1.5 && f->VX < 2.5) << f->VX;
        EXPECT_TRUE(f->VY > -2.5 && f->VY <= -1.5) << f->VY;
        EXPECT_EQ(f->Mode, 1);
        sizes.insert(f->Size);
        if (MuchyList.Count() > 50) {
            MuchyList.Clear();
            ParticlesList.Clear();
        }
    }
    EXPECT_EQ(sizes.size(), 20u);
    EXPECT_EQ(*sizes.begin(), 5);
    EXPECT_EQ(*sizes.rbegin(), 24);
    // Binomial(8000, 1/8): mean 1000, sd about 30; six sd either way.
    EXPECT_GT(made, 820);
    EXPECT_LT(made, 1180);
}

}  // namespace
