/*
 * Checks what values a TParticle starts with, how Step moves, fades, bounces or kills it, and when
 * ProcessParticles makes new particles or removes dead ones. Tests of a single particle build it
 * by hand and call Step. Tests of the pass set globals such as LeftDown, CurrentTool, WheelDelta
 * and EffectOn, run ProcessParticles, and read the result from ParticlesList. The list and the
 * globals outlive a call, so a count means something only after the list is emptied. Random values
 * are checked by range or over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/WorldFixture.h"

namespace {

class ParticlesTest : public WorldTest {
protected:
    // A weightless, still particle of the given kind at (x, y).
    static std::unique_ptr<TParticle> At(double x, double y, bool leavesField, double vx = 0,
                                         double vy = 0) {
        // The leavesField flag picks between two behaviours: true gives a particle that keeps its
        // Alpha and dies outside the field, false gives one that fades and bounces at the edges.
        // Gravity is 0, so Step leaves the vertical speed alone unless an edge turns it.
        return std::make_unique<TParticle>(0, x, y, vx, vy, 1, 1, 1, 1, 5, -1, -1, leavesField, 0,
                                           0);
    }

    // Particles made by one ProcessParticles with an empty list beforehand.
    static int NewInOneTick() {
        // Emptying the list first makes the final count equal to what this pass added. The input
        // globals are left as the test set them, so repeated calls act like ticks with the same
        // input held.
        ParticlesList.Clear();
        ProcessParticles();
        return ParticlesList.Count();
    }
};

TEST_F(ParticlesTest, CreateSetsItsDrawnValuesWithinTheirRanges) {
    std::set<int32_t> shapes, corners;
    // One particle shows only one draw of each random value. With 400 of them, every one of the 4
    // shapes and 10 corner counts is practically certain to turn up.
    for (int i = 0; i < 400; ++i) {
        TParticle p(9999, 1, 2, 3, 4, 0.1, 0.2, 0.3, 0.4, 5, 7, 8, true, 0.5, 10);
        EXPECT_EQ(p.X, 1);
        EXPECT_EQ(p.VY, 4);
        EXPECT_EQ(p.ColorB, 0.3);
        EXPECT_EQ(p.Texture, 7);
        EXPECT_EQ(p.Cell, 8);
        EXPECT_EQ(p.Angle, 0);
        EXPECT_FALSE(p.Dead);
        // Size2 is drawn from a range 10 wide that starts at the size passed in: 5 gives 5 up to,
        // but not including, 15.
        EXPECT_GE(p.Size2, 5);
        EXPECT_LT(p.Size2, 15);
        // The last constructor argument is the full width of the spin range, centred on zero: 10
        // gives -5 up to, but not including, 5.
        EXPECT_GE(p.Spin, -5);
        EXPECT_LT(p.Spin, 5);
        shapes.insert(p.Shape);
        corners.insert(p.Corners);
    }
    EXPECT_EQ(shapes, (std::set<int32_t>{0, 1, 2, 3}));
    // Ten different whole numbers with a smallest of 3 and a largest of 12 can only be 3 to 12
    // without a gap.
    EXPECT_EQ(corners.size(), 10u);
    EXPECT_EQ(*corners.begin(), 3);
    EXPECT_EQ(*corners.rbegin(), 12);
    // A shape of 2 is kept as given, while 9999 above has the shape drawn at random.
    EXPECT_EQ(TParticle(2, 0, 0, 0, 0, 1, 1, 1, 1, 5, -1, -1, true, 0, 0).Shape, 2);
}

TEST_F(ParticlesTest, CreateAddsToTheEndOfTheList) {
    TParticle* a = TParticle::Create(0, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, -1, true, 0, 0);
    TParticle* b = TParticle::Create(0, 2, 2, 0, 0, 1, 1, 1, 1, 5, -1, -1, true, 0, 0);
    ASSERT_EQ(ParticlesList.Count(), 2);
    EXPECT_EQ(ParticlesList.Item(0), a);
    EXPECT_EQ(ParticlesList.Item(1), b);
}

TEST_F(ParticlesTest, ALeavingParticleIsKilledOnlyWhenStrictlyOutside) {
    struct Case {
        double x, y, vx, vy;
        bool dead;
    };
    const double w = WorldWidth, h = WorldHeight;
    // The check sees the position after the move. Starting at x = 0 with vx = -1e-9 ends just
    // below zero and kills, while resting exactly on an edge or corner does not.
    const Case cases[] = {
        {0, 0, 0, 0, false},         {w, h, 0, 0, false},        {0, h, 0, 0, false},
        {w, 0, 0, 0, false},         {400, 200, 3, -2, false},   {0, 100, -1e-9, 0, true},
        {w, 100, 1e-9, 0, true},     {400, 0, 0, -1e-9, true},   {400, h, 0, 1e-9, true},
        {-50, -50, 0, 0, true},
    };
    for (const Case& c : cases) {
        auto p = At(c.x, c.y, true, c.vx, c.vy);
        p->Alpha = 0.7;
        p->Step();
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        EXPECT_EQ(p->Dead, c.dead);
        // Exact comparison works because the expected value is the same single addition of doubles
        // that the step makes.
        EXPECT_EQ(p->X, c.x + c.vx);
        EXPECT_EQ(p->Y, c.y + c.vy);
        EXPECT_EQ(p->Alpha, 0.7);  // never fades
        EXPECT_EQ(p->VX, c.vx);    // never bounces
    }
}

TEST_F(ParticlesTest, AFadingParticleBouncesAtHalfSpeedWithoutBeingMovedBack) {
    struct Case {
        double x, y, vx, vy;
        double wantVX, wantVY;
    };
    const double w = WorldWidth, h = WorldHeight;
    // The position keeps its overshoot and only the velocity changes. From x = 1 with vx = -4 the
    // particle ends at -3, and its speed becomes 2, pointing inward. The new direction depends on
    // the edge crossed, not on the old sign, so from -10 with vx = 4 it ends at -6 and also gets
    // 2.
    const Case cases[] = {
        {400, 200, 3, -2, 3, -2},     // inside: untouched
        {1, 200, -4, 0, 2, 0},        // left
        {-10, 200, 4, 0, 2, 0},       // outside already, moving in: still halved
        {w - 1, 200, 4, 0, -2, 0},    // right
        {400, 1, 0, -4, 0, 2},        // bottom
        {400, h - 1, 0, 4, 0, -2},    // top
        {-1, -1, -6, -6, 3, 3},       // a corner turns both
        {0, 0, 0, 0, 0, 0},           // exactly on the edge: not outside
    };
    for (const Case& c : cases) {
        auto p = At(c.x, c.y, false, c.vx, c.vy);
        p->Step();
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        EXPECT_EQ(p->X, c.x + c.vx);
        EXPECT_EQ(p->Y, c.y + c.vy);
        EXPECT_EQ(p->VX, c.wantVX);
        EXPECT_EQ(p->VY, c.wantVY);
        EXPECT_FALSE(p->Dead);
        EXPECT_LE(p->Alpha, 1);
        // One step takes at most 0.02 from Alpha, which starts at 1 here.
        EXPECT_GE(p->Alpha, 0.98);
    }
}

TEST_F(ParticlesTest, GravityPullsBetweenNinetyTwoAndAHundredPercentOfItsWeight) {
    for (double gravity : {1.0, 2.5}) {
        for (int i = 0; i < 200; ++i) {
            // The particle starts at rest, so VY after one step is gravity's pull alone. It is
            // negative because y grows upward. A gravity of 2.5 must give a VY between -0.2 and
            // -0.18.
            TParticle p(0, 400, 200, 0, 0, 1, 1, 1, 1, 5, -1, -1, true, gravity, 0);
            p.Step();
            EXPECT_LE(p.VY, -0.072 * gravity);
            EXPECT_GE(p.VY, -0.08 * gravity);
        }
    }
}

TEST_F(ParticlesTest, ItIsKilledWhenAlphaFallsBelowZeroNotAtZero) {
    struct Case {
        double alpha;
        bool dead;
    };
    // Leaving particles do not fade, so their Alpha is what the check sees.
    for (const Case& c : {Case{0, false}, Case{-1e-12, true}, Case{1e-12, false}}) {
        auto p = At(400, 200, true);
        p->Alpha = c.alpha;
        p->Step();
        EXPECT_EQ(p->Dead, c.dead) << "Alpha " << c.alpha;
    }
    // A fading one dies in exactly the step that takes it below zero.
    for (int i = 0; i < 50; ++i) {
        auto p = At(400, 200, false);
        p->Alpha = 0.05;
        int steps = 0;
        while (!p->Dead) {
            p->Step();
            ++steps;
            ASSERT_EQ(p->Dead, p->Alpha < 0);
            // The cap makes the test fail rather than hang if the particle never dies.
            ASSERT_LT(steps, 100000);
        }
    }
}

TEST_F(ParticlesTest, AFullyOpaquePaintedParticleFadesInAboutAHundredTicks) {
    int total = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        auto p = At(400, 200, false);
        int steps = 0;
        while (!p->Dead) {
            p->Step();
            ++steps;
        }
        total += steps;
    }
    // Mean loss 0.01 per tick; the mean of 400 lifetimes lies well within this.
    EXPECT_NEAR(total / double(n), 100, 5);
}

TEST_F(ParticlesTest, TheUpdatePassStepsEveryParticleOnceAndRemovesTheDead) {
    // Leaving particles placed outside die in their step; the rest move 1 to
    // the right. Runs of dead ones at the start, middle and end.
    const std::vector<bool> dies = {true, true, false, true, true, false, false, true,
                                    false, true};
    for (size_t i = 0; i < dies.size(); ++i) {
        // A start at -10 moves to -9, still outside, and dies; a start at 100 moves to 101 and
        // stays. The neighbouring dead ones matter because a loop that removes while it walks can
        // easily skip the next entry.
        TParticle* p = TParticle::Create(0, dies[i] ? -10 : 100, 100, 1, 0, 1, 1, 1, 1, 5, -1, -1,
                                         true, 0, 0);
        p->Size = double(i);  // its name
    }
    ProcessParticles();

    std::vector<double> left;
    for (const TParticle* p : ParticlesList) {
        // An X of 101 proves exactly one step: a skipped particle would still be at 100, and one
        // stepped twice would be at 102.
        EXPECT_EQ(p->X, 101) << "particle " << p->Size;
        left.push_back(p->Size);
    }
    EXPECT_EQ(left, (std::vector<double>{2, 5, 6, 8}));
}

TEST_F(ParticlesTest, TheParticleToolPaintsOneParticlePerTickUnderThePaintRule) {
    struct Case {
        bool leftDown, boxDragged, overPanel;
        int32_t tool;
        int want;
    };
    // The first case meets every condition. The next three each change one flag, and the last two
    // change the tool, so each condition is shown to block painting by itself. The counts are
    // exact only while the wheel, rain and snow add nothing.
    const Case cases[] = {
        {true, false, false, 1, 1},  {false, false, false, 1, 0}, {true, true, false, 1, 0},
        {true, false, true, 1, 0},   {true, false, false, 0, 0},  {true, false, false, 8, 0},
    };
    for (const Case& c : cases) {
        LeftDown = c.leftDown;
        BoxDragged = c.boxDragged;
        PointerOverPanel = c.overPanel;
        CurrentTool = c.tool;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(NewInOneTick(), c.want)
                << c.leftDown << c.boxDragged << c.overPanel << " tool " << c.tool;
        }
    }
}

TEST_F(ParticlesTest, APaintedParticleStartsAtThePointerWithAFifthOfItsMovement) {
    LeftDown = true;
    CurrentTool = 1;
    MouseX = 300;
    MouseY = 120;
    MouseDX = 20;
    MouseDY = 10;  // downward
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(NewInOneTick(), 1);
        const TParticle* p = ParticlesList.Item(0);
        // The particle is still exactly at the pointer although its VX is at least 2.5, so a new
        // particle must not be stepped in the pass that makes it.
        EXPECT_EQ(p->X, 300);
        EXPECT_EQ(p->Y, 120);
        // A fifth of the movement of 20 is 4, with a random spread of 1.5 either way. Downward
        // pointer movement is positive but world y grows upward, so 10 turns into -2.
        EXPECT_GE(p->VX, 4 - 1.5);
        EXPECT_LT(p->VX, 4 + 1.5);
        EXPECT_GE(p->VY, -2 - 1.5);
        EXPECT_LT(p->VY, -2 + 1.5);
        EXPECT_GT(p->Alpha, 0.9);
        EXPECT_LE(p->Alpha, 1);
        EXPECT_GE(p->Size, 3);
        EXPECT_LT(p->Size, 13);
        EXPECT_EQ(p->Cell, -1);
        EXPECT_EQ(p->Texture, -1);
        EXPECT_FALSE(p->LeavesField);
        EXPECT_EQ(p->Gravity, 1);
    }
}

TEST_F(ParticlesTest, TheWheelBurstsUpAlwaysAndDownOnlyWhileSnowIsOff) {
    struct Case {
        int32_t wheel;
        bool snow;
        int min, max;  // particles made in one tick, snow included
    };
    // The wheel gives 11 to 20 flakes and snow gives 1 to 3, so both together give 12 to 23. With
    // snow on, a downward turn adds nothing and only the 1 to 3 remain.
    const Case cases[] = {
        {120, false, 11, 20}, {120, true, 12, 23}, {-120, false, 11, 20},
        {-120, true, 1, 3},   {0, false, 0, 0},    {0, true, 1, 3},
    };
    for (const Case& c : cases) {
        WheelDelta = c.wheel;
        EffectOn[9] = c.snow;
        // These start values lie beyond any expected count, so the first tick replaces both. The
        // test needs the exact extremes to occur, and 12 needs the lowest wheel count and the
        // lowest snow count in the same tick, hence the many repeats.
        int lo = 1000, hi = -1;
        for (int i = 0; i < 300; ++i) {
            const int n = NewInOneTick();
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        EXPECT_EQ(lo, c.min) << "wheel " << c.wheel << " snow " << c.snow;
        EXPECT_EQ(hi, c.max) << "wheel " << c.wheel << " snow " << c.snow;
    }
}

TEST_F(ParticlesTest, WheelFlakesComeFromTheBottomGoingUpOrFromTheTopGoingDown) {
    // A delta of 1 is enough to make flakes, so a full notch of 120 is not required.
    for (int32_t wheel : {1, -1}) {
        WheelDelta = wheel;
        for (int i = 0; i < 20; ++i) {
            ASSERT_GT(NewInOneTick(), 0);
            for (const TParticle* p : ParticlesList) {
                // Flakes start exactly on an edge, which counts as inside, so their first step can
                // carry them into the field.
                EXPECT_EQ(p->Y, wheel > 0 ? 0 : WorldHeight);
                EXPECT_EQ(p->X, std::floor(p->X));
                EXPECT_GE(p->X, 0);
                EXPECT_LT(p->X, WorldWidth);
                EXPECT_EQ(p->Texture, SlotIcons);
                EXPECT_GE(p->Cell, 16);
                EXPECT_LE(p->Cell, 19);
                EXPECT_TRUE(p->LeavesField);
                EXPECT_EQ(p->Shape, 0);
                if (wheel > 0) {
                    EXPECT_GE(p->VY, 2.5);
                    EXPECT_EQ(p->Gravity, 1);
                } else {
                    EXPECT_LT(p->VY, 0);
                    EXPECT_GE(p->VY, -0.75);
                    // Larger flakes weigh more: a Size of 5 gives 3 / 30 + 0.05 = 0.15.
                    EXPECT_DOUBLE_EQ(p->Gravity, (p->Size - 2) / 30 + 0.05);
                }
            }
        }
    }
}

TEST_F(ParticlesTest, FountainFlakesRiseFallBackAndAreRemovedOnceOutside) {
    WheelDelta = 1;
    ProcessParticles();
    // The pass does not reset WheelDelta itself, so without this line each later pass would add
    // another burst and the list would not empty.
    WheelDelta = 0;
    ASSERT_GE(ParticlesList.Count(), 11);
    bool fellBack = false;
    // Each pass removes exactly the flakes whose step takes them strictly
    // outside.
    for (int tick = 0; tick < 1000 && ParticlesList.Count() > 0; ++tick) {
        long stay = 0;
        for (const TParticle* p : ParticlesList) {
            // The forecast uses the velocity from before the pass, so it relies on Step moving the
            // particle before gravity changes its speed.
            const double x = p->X + p->VX, y = p->Y + p->VY;
            if (x >= 0 && x <= WorldWidth && y >= 0 && y <= WorldHeight) ++stay;
            // A flake starting at 2.5 loses 0.072 to 0.08 per tick, so it turns downward after 32
            // to 35 ticks.
            if (p->VY < 0) fellBack = true;
        }
        ProcessParticles();
        ASSERT_EQ(ParticlesList.Count(), stay) << "tick " << tick;
    }
    EXPECT_EQ(ParticlesList.Count(), 0);
    EXPECT_TRUE(fellBack);
}

TEST_F(ParticlesTest, RainAndSnowAddTheirCountsEveryTick) {
    struct Case {
        bool rain, snow;
        int min, max;
    };
    // Rain adds 5 to 9 and snow 1 to 3, so together they give 6 to 12. Cell 20 marks a raindrop;
    // with both effects on, neither cell check below applies.
    for (const Case& c : {Case{true, false, 5, 9}, Case{false, true, 1, 3},
                          Case{true, true, 6, 12}, Case{false, false, 0, 0}}) {
        EffectOn[8] = c.rain;
        EffectOn[9] = c.snow;
        int lo = 1000, hi = -1;
        for (int i = 0; i < 500; ++i) {
            const int n = NewInOneTick();
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            for (const TParticle* p : ParticlesList) {
                EXPECT_EQ(p->Y, WorldHeight);
                EXPECT_TRUE(p->LeavesField);
                if (!c.rain) {
                    EXPECT_NE(p->Cell, 20);
                }
                if (!c.snow) {
                    EXPECT_EQ(p->Cell, 20);
                }
            }
        }
        EXPECT_EQ(lo, c.min) << "rain " << c.rain << " snow " << c.snow;
        EXPECT_EQ(hi, c.max) << "rain " << c.rain << " snow " << c.snow;
    }
}

TEST_F(ParticlesTest, RaindropsFallFastAndWeighTwiceAndMore) {
    EffectOn[8] = true;
    ASSERT_GT(NewInOneTick(), 0);
    for (const TParticle* p : ParticlesList) {
        EXPECT_EQ(p->Cell, 20);
        EXPECT_EQ(p->Spin, 0);
        EXPECT_EQ(p->ColorR, p->ColorG);
        EXPECT_GT(p->ColorR, 0.7);
        EXPECT_EQ(p->ColorB, 1);
        EXPECT_LE(p->VY, -5);
        EXPECT_GT(p->VY, -15);
        // The same size term as for falling wheel flakes, but on a base of 2: a Size of 5 gives
        // 2.1.
        EXPECT_DOUBLE_EQ(p->Gravity, (p->Size - 2) / 30 + 2);
        EXPECT_GT(p->Alpha, 0.2);
        EXPECT_LE(p->Alpha, 0.6);
    }
}

TEST_F(ParticlesTest, TheWheelTurnReachesTheParticlesThroughThePointer) {
    Input.Wheel(-120);
    Tick();  // the pointer step of this tick takes the wheel
    // The particle pass has already run when the pointer step takes the wheel, so the flakes
    // appear one tick later.
    EXPECT_EQ(ParticlesList.Count(), 0);
    Tick();
    EXPECT_GE(ParticlesList.Count(), 11);
}

}  // namespace
