/*
 * Checks the fish: how they start, steer, tilt and flip, how they pass between wandering (Mode 1),
 * following the pointer (Mode 0) and seeking seeds (Mode 2), and how they burst, get painted and
 * are trimmed to the allowed number. Tests of a single movement rule place a fish with FishAt, set
 * its velocity and target, call Step and compare with values worked out by hand. Tests of the
 * whole kind run ProcessRybki, which also adds fish and removes the dead ones. They share global
 * lists, pointer state and effect settings, so a loop that needs a lone fish clears RybkiList
 * first. Random behaviour is checked by ranges over many repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "creatures/UnitRybki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "panel/ControlPanel.h"
#include "game/Kinds.h"
#include "core/MathHelpers.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "tests/support/PaintRuleCheck.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr double Deg = std::numbers::pi / 180;

// The pointer globals are set by hand and the fish stepped directly; the
// playfield is 800 x 450 and the pointer starts at (0, 0), button up.
class RybkiTest : public WorldTest {
protected:
    // A fish in the list at (x, y), still, wandering toward its own place
    // (so that it drifts), with a known size, speed and colour.
    static TRybka* FishAt(double x, double y) {
        // The constructor's random Phase and Kind are left as they are, so a test that uses this
        // fish must hold for any tail position, and for any kind unless it sets Kind itself. Mode
        // stays 1.
        TRybka* f = TRybka::Create(x, y, 0, 0);
        f->TargetX = x;
        f->TargetY = y;
        f->Size = 20;
        f->Speed = 1;
        f->ColorR = 0.25, f->ColorG = 0.5, f->ColorB = 0.75;
        return f;
    }
    // Gives the fish velocity of length s along heading h (degrees) and a
    // target far ahead of where it will be after its move.
    static void SwimAlong(TRybka& f, double h, double s) {
        // Heading 0 is +Y, which is up, and headings grow toward the left: 90 gives VX = -s, while
        // 265 gives a fish moving right and slightly down.
        f.VX = -std::sin(h * Deg) * s;
        f.VY = std::cos(h * Deg) * s;
        // Step moves the fish by its velocity before it steers, so the target is laid out from X +
        // VX, Y + VY. Measured from X, Y it would still lie ahead, but this way the fish needs no
        // turn at all.
        f.TargetX = f.X + f.VX - std::sin(h * Deg) * 300;
        f.TargetY = f.Y + f.VY + std::cos(h * Deg) * 300;
    }
    // The inverse of SwimAlong: a velocity set with heading h reads back as h, in degrees. Both
    // signs are turned because of the direction AngleOf measures from.
    static double Heading(const TRybka& f) { return AngleOf(-f.VX, -f.VY); }
    static double Length(double x, double y) { return std::sqrt(x * x + y * y); }

    void PointAt(double x, double y) {
        MouseX = x;
        MouseY = y;
    }
};

TEST_F(RybkiTest, CreateShortensTheVelocityToFifteen) {
    struct Case {
        double vx, vy, wantVX, wantVY;
    };
    // A throw longer than 15 is scaled, not cut per axis: (30, -40) has length 50, so both parts
    // are multiplied by 15 / 50 = 0.3, giving (9, -12). (9, 12) is exactly 15 and stays, and (0,
    // 0) must survive without a division by its zero length.
    const Case cases[] = {
        {3, 4, 3, 4}, {0, 0, 0, 0}, {9, 12, 9, 12}, {30, -40, 9, -12}, {-300, 0, -15, 0},
    };
    for (const Case& c : cases) {
        TRybka f(100, 200, c.vx, c.vy);
        EXPECT_NEAR(f.VX, c.wantVX, 1e-12) << c.vx << "," << c.vy;
        EXPECT_NEAR(f.VY, c.wantVY, 1e-12) << c.vx << "," << c.vy;
        EXPECT_EQ(f.X, 100);
        EXPECT_EQ(f.Y, 200);
    }
}

TEST_F(RybkiTest, CreateStartsEveryFieldInItsRange) {
    std::set<int32_t> kinds;
    for (int i = 0; i < 300; ++i) {
        // A fish built directly on the stack is not put through Create, so these 300 need no
        // clearing from the list.
        TRybka f(1, 2, 0, 0);
        EXPECT_EQ(f.Mode, 1);
        EXPECT_EQ(f.TargetSeed, nullptr);
        EXPECT_EQ(f.TargetX, std::floor(f.TargetX));
        EXPECT_TRUE(f.TargetX >= 0 && f.TargetX < 800 && f.TargetY >= 0 && f.TargetY < 450);
        EXPECT_TRUE(f.Size >= 7 && f.Size < 42) << f.Size;
        EXPECT_TRUE(f.Phase >= 0 && f.Phase < 100);
        EXPECT_TRUE(f.Speed >= 0.4 && f.Speed < 1.4);
        EXPECT_TRUE(f.ColorR >= 0 && f.ColorR < 1 && f.ColorG < 1 && f.ColorB < 1);
        EXPECT_EQ(f.Wag, 0);
        EXPECT_EQ(f.Tilt, 0);
        EXPECT_EQ(f.TiltTarget, 0);
        EXPECT_EQ(f.Flip, 1);
        EXPECT_EQ(f.Alpha, 1);
        EXPECT_FALSE(f.Dead);
        EXPECT_FALSE(f.UnderCursor);
        kinds.insert(f.Kind);
    }
    // With 300 fish, a kind that can be drawn at a fair rate is practically certain to turn up, so
    // a missing one means it cannot be drawn.
    EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(RybkiTest, CreateRandomPlacesAFishInTheFieldWithASlowThrow) {
    for (int i = 0; i < 200; ++i) {
        TRybka* f = TRybka::CreateRandom();
        EXPECT_EQ(f->X, std::floor(f->X));
        EXPECT_TRUE(f->X >= 0 && f->X < 800 && f->Y >= 0 && f->Y < 450);
        EXPECT_TRUE(std::fabs(f->VX) <= 1.5 && std::fabs(f->VY) <= 1.5);
    }
    EXPECT_EQ(RybkiList.Count(), 200);
}

TEST_F(RybkiTest, SteeringTurnsTwiceTheStepAndFortyTimesSpeedWhenSlowAndNear) {
    // The target lies straight to the left of the fish, which swims up.
    struct Case {
        double speed, distance, s, wantTurn;
    };
    const Case cases[] = {
        {1.0, 200, 1.0, 2},    // far: 2 x Speed
        {0.5, 200, 1.0, 1},
        {0.5, 12, 0.2, 20},    // slow and near: 40 x Speed
        {0.25, 12, 0.2, 10},
        {0.5, 12, 0.6, 1},     // near but not slow
        {0.5, 20, 0.2, 1},     // slow but not near
    };
    for (const Case& c : cases) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);
        f->Mode = 2;  // steers however near its target
        f->Speed = c.speed;
        // The fish starts on heading 0, so the heading read after the step is the turn itself. The
        // near cases at 12 against 20, and the speeds 0.2 against 0.6, show that both conditions
        // are needed for the sharp turn: 40 x 0.5 = 20 degrees, otherwise 2 x 0.5 = 1.
        f->VX = 0;
        f->VY = c.s;
        f->TargetX = 400 - c.distance;
        // After the move the fish is at height 200 + s, so this puts the target exactly level with
        // it when it steers.
        f->TargetY = 200 + c.s;
        f->Step();
        EXPECT_NEAR(Heading(*f), c.wantTurn, 1e-9)
            << "speed " << c.speed << " distance " << c.distance << " s " << c.s;
    }
}

TEST_F(RybkiTest, SteeringBrakesAlwaysButSpeedsUpOnlyWhileTheTailBeats) {
    struct Case {
        double s, oldWag, speed, wantS;
    };
    // Far, straight ahead: M = Speed.
    const Case cases[] = {
        {5, 1, 1, (20 * 5 + 1) / 21.0},    // braked, tail not beating
        {5, 0, 1, (20 * 5 + 1) / 21.0},    // braked, tail beating
        {0.2, 0, 1, (20 * 0.2 + 1) / 21.0},  // gains while the tail beats
        {0.2, 1, 1, 0.2},                  // keeps its speed otherwise
    };
    for (const Case& c : cases) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);
        f->Speed = c.speed;
        // The tail counts as beating when the new Wag is above the old one, so starting from 0 or
        // 1 picks the branch whatever the random Phase is.
        f->Wag = c.oldWag;  // new Wag is in [0.6, 1]: above 0, not above 1
        SwimAlong(*f, 30, c.s);
        f->Step();
        EXPECT_NEAR(Length(f->VX, f->VY), c.wantS, 1e-9) << c.s << " " << c.oldWag;
        EXPECT_NEAR(Heading(*f), 30, 1e-6);
    }
}

TEST_F(RybkiTest, ATargetBehindSlowsTheFishToAStop) {
    TRybka* f = FishAt(400, 200);
    f->Speed = 1;
    f->VX = 0;
    f->VY = 2;
    f->TargetX = 400;
    f->TargetY = 0;  // straight behind: Turn 180, M 0
    f->Step();
    // One step mixes 20 parts of 2 with 1 part of 0, about 1.905. Only the length is checked,
    // since the side to which the fish turns is left open.
    EXPECT_NEAR(Length(f->VX, f->VY), 2 * 20 / 21.0, 1e-9);
}

TEST_F(RybkiTest, NearItsTargetAWanderingFishDrifts) {
    for (int i = 0; i < 100; ++i) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);
        f->VX = 1.5;
        f->VY = -2;
        f->TargetX = 400 + 1.5 + 30;  // 30 from where it will be
        f->TargetY = 198;
        f->Step();
        // Drifting keeps 0.96 of the velocity and adds a random nudge of at most 0.1 on each axis,
        // so VX must land within 0.1 of 1.44 and VY within 0.1 of -1.92. The loop repeats this to
        // sample the nudge.
        EXPECT_LE(std::fabs(f->VX - 0.96 * 1.5), 0.1);
        EXPECT_LE(std::fabs(f->VY - 0.96 * -2), 0.1);
    }
}

TEST_F(RybkiTest, TiltTargetIsKeptWithinTenDegreesOfHorizontal) {
    struct Case {
        double in, want;
    };
    // The allowed bands are 350 to 10 through 0, and 170 to 190. An angle outside them goes to the
    // band edge in its own quarter: 90 still belongs to 10 but 90.5 to 170, and 270 to 190 but 271
    // to 350.
    const Case cases[] = {
        {0, 0},       {10, 10},     {10.5, 10},   {90, 10},     {90.5, 170}, {170, 170},
        {171, 171},   {190, 190},   {190.5, 190}, {270, 190},   {271, 350},  {349.5, 350},
        {350, 350},   {359, 359},
    };
    for (const Case& c : cases) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);  // still: keeps its TiltTarget
        f->TiltTarget = c.in;
        // Tilt starts at the expected result, so following the target has nothing to add in this
        // step.
        f->Tilt = c.want;
        f->Step();
        EXPECT_EQ(f->TiltTarget, c.want) << c.in;
    }
}

TEST_F(RybkiTest, TiltFollowsByFourDegreesATick) {
    TRybka* f = FishAt(400, 200);
    f->TiltTarget = 10;
    std::vector<double> tilts;
    for (int i = 0; i < 4; ++i) {
        f->Step();
        tilts.push_back(f->Tilt);
    }
    // The last move is shortened from 4 to 2 so that the tilt lands on its target instead of
    // swinging past it to 12.
    EXPECT_EQ(tilts, (std::vector<double>{4, 8, 10, 10}));
}

TEST_F(RybkiTest, TurningRightJumpsTheTiltAcrossThenFlipsSkippingTheThinMiddle) {
    TRybka* f = FishAt(400, 200);
    f->Tilt = 5;
    f->TiltTarget = 5;
    // The travel direction is the heading less 90, so 265 becomes 175, inside the band around 180.
    SwimAlong(*f, 265, 1);  // travel direction 175
    f->Step();
    EXPECT_NEAR(f->TiltTarget, 175, 1e-6);
    // The tilt goes from 5 to the near edge of the other band in one step. Climbing 4 degrees at a
    // time would show the fish standing steeply between 10 and 170.
    EXPECT_EQ(f->Tilt, 170);
    EXPECT_NEAR(f->Flip, 0.9, 1e-12);

    std::vector<double> flips = {1, f->Flip};
    // From 1 to 0.3 takes 7 steps, the skip 1 and from -0.3 to -1 another 7, about 15 in all. The
    // 26 made here leave room for rounding and let the last value prove that Flip stays at -1.
    for (int i = 0; i < 25; ++i) {
        f->Step();
        // Flip holds when sideways movement is small, so a fish that slowed down would make the
        // sequence below meaningless.
        ASSERT_GT(std::fabs(f->VX), 0.15);
        flips.push_back(f->Flip);
    }
    int jumps = 0;
    for (size_t i = 1; i < flips.size(); ++i) {
        const double from = flips[i - 1], to = flips[i];
        EXPECT_FALSE(to > -0.3 + 1e-9 && to < 0.3 - 1e-9) << to;
        // An ordinary step is 0.1 and the skip about 0.6, so 0.15 tells them apart. Rounding in
        // the tenths may start the skip one step early, from about 0.4, which the tolerance on the
        // starting value allows.
        if (from - to > 0.15) {
            // The thin middle is skipped: from about 0.3 straight to -0.3.
            ++jumps;
            EXPECT_EQ(to, -0.3);
            EXPECT_NEAR(from, 0.3, 0.1 + 1e-9);
        } else if (to == -1) {
            // Clamped: the sum of tenths may stop a hair above -1.
            EXPECT_TRUE(from - to >= 0 && from - to <= 0.1 + 1e-9) << i;
        } else {
            EXPECT_NEAR(from - to, 0.1, 1e-9) << i;
        }
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(flips.back(), -1);
}

TEST_F(RybkiTest, FlipHoldsWhileTheFishBarelyMovesSideways) {
    TRybka* f = FishAt(400, 200);
    f->Flip = 0.5;
    SwimAlong(*f, 0, 1);  // straight up, |VX| stays 0
    for (int i = 0; i < 10; ++i) f->Step();
    EXPECT_EQ(f->Flip, 0.5);
    // Heading 0 is travel direction 270, which is held to 190 by the rule for TiltTarget.
    EXPECT_EQ(f->Tilt, 190);  // up counts as facing right
}

TEST_F(RybkiTest, EdgesPutTheFishOnTheEdgeWithVelocityInward) {
    struct Case {
        double x, y, vx, vy, wantX, wantY;
    };
    // The first case would move to 1 - 3 = -2 and must be put back on 0. The last two cross two
    // edges at once, so each axis has to be handled on its own.
    const Case cases[] = {
        {1, 200, -3, 0, 0, 200},     {799, 200, 3, 0, 800, 200}, {400, 1, 0, -3, 400, 0},
        {400, 449, 0, 3, 400, 450},  {0.5, 0.5, -3, -3, 0, 0},   {799, 449, 5, 5, 800, 450},
    };
    for (const Case& c : cases) {
        RybkiList.Clear();
        TRybka* f = FishAt(c.x, c.y);
        f->VX = c.vx;
        f->VY = c.vy;
        f->Step();
        EXPECT_EQ(f->X, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(f->Y, c.wantY) << c.x << "," << c.y;
        if (c.wantX == 0) {
            // Only the sign is checked, because steering or drifting in the same step may change
            // the size; 0 is allowed.
            EXPECT_GE(f->VX, 0);
        }
        if (c.wantX == 800) {
            EXPECT_LE(f->VX, 0);
        }
        if (c.wantY == 0) {
            EXPECT_GE(f->VY, 0);
        }
        if (c.wantY == 450) {
            EXPECT_LE(f->VY, 0);
        }
    }
}

TEST_F(RybkiTest, NoFishEverLeavesThePlayfield) {
    for (int i = 0; i < 40; ++i) {
        // Each part is up to 30 either way, so many throws exceed 15 and start at the shortened
        // maximum.
        const double vx = (Random() - 0.5) * 60, vy = (Random() - 0.5) * 60;
        TRybka::Create(Random(800), Random(450), vx, vy);
    }
    for (int t = 0; t < 1500; ++t) {
        ProcessRybki();
        for (const TRybka* f : RybkiList)
            ASSERT_TRUE(f->X >= 0 && f->X <= 800 && f->Y >= 0 && f->Y <= 450)
                << f->X << "," << f->Y << " tick " << t;
    }
    EXPECT_EQ(RybkiList.Count(), 40);
}

TEST_F(RybkiTest, SeekingWithNoSeedsLeftTheFishWandersAgainWithANewSpeed) {
    // The fish holds a claim while PestkiList is empty, so Step has to judge by the list and drop
    // the claim, not go on toward a seed the list does not have.
    TPestka elsewhere(0, 10, 10, 0, 0, 1, 1, 1, 2);  // in no list
    std::set<double> speeds;
    for (int i = 0; i < 200; ++i) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);
        f->Mode = 2;
        f->TargetSeed = &elsewhere;
        f->Step();
        EXPECT_EQ(f->Mode, 1);
        EXPECT_EQ(f->TargetSeed, nullptr);
        EXPECT_TRUE(f->Speed >= 0.4 && f->Speed < 1.4) << f->Speed;
        // Speeds from 0.4 up to 1.4 times 5 run from 2 up to 7, so floor gives the five buckets 2
        // to 6; each must be hit in 200 draws.
        speeds.insert(std::floor(f->Speed * 5));
    }
    EXPECT_EQ(speeds.size(), 5u);  // spread over the whole range
}

TEST_F(RybkiTest, OnlyTheHeldRightButtonCallsAWanderingFishToThePointer) {
    PointAt(5, 5);
    for (bool right : {false, true}) {
        RightDown = right;
        RybkiList.Clear();
        TRybka* f = FishAt(600, 300);
        int ticks = 0;
        bool sawSeeking = false;
        // Mode 0 ends the loop, and the tick limit ends it for the case in which the fish must
        // never follow.
        while (f->Mode != 0 && ticks < 3000) {
            f->Step();
            sawSeeking = sawSeeking || f->Mode == 2;
            ++ticks;
        }
        if (right) {
            EXPECT_EQ(f->Mode, 0);
            EXPECT_LT(ticks, 3000);
            // The mode may change late in a step, so one more step is made before the target is
            // compared with the pointer.
            f->Step();
            EXPECT_EQ(f->TargetX, 5);
            EXPECT_EQ(f->TargetY, 5);
        } else {
            EXPECT_NE(f->Mode, 0);
            EXPECT_TRUE(sawSeeking);  // 1 in 250 a tick: about 12 times in 3000 ticks
        }
    }
}

TEST_F(RybkiTest, AFollowingFishLeavesForARandomModeAndDropsItsSeed) {
    std::set<int> reached;
    for (int i = 0; i < 60; ++i) {
        RybkiList.Clear();
        TRybka* f = FishAt(400, 200);
        f->Mode = 0;
        int ticks = 0;
        while (f->Mode == 0 && ticks < 20000) {
            f->Step();
            ++ticks;
        }
        ASSERT_NE(f->Mode, 0);
        EXPECT_EQ(f->TargetSeed, nullptr);
        reached.insert(f->Mode);
    }
    // Sixty departures are enough to see both outcomes when neither is rare.
    EXPECT_EQ(reached, (std::set<int>{1, 2}));
}

TEST_F(RybkiTest, ASeekingFishAimsSoThatItsMouthWouldBeOnTheSeed) {
    TPestka* seed = TPestka::Create(0, 100, 100, 0, 0, 1, 1, 1, 2);
    for (int kind = 0; kind < 4; ++kind) {
        for (double flip : {1.0, -0.5}) {
            RybkiList.Clear();
            // The seed is made once and never stepped, so it stays at (100, 100) while the fish is
            // replaced for each case.
            TRybka* f = FishAt(500, 300);
            f->Kind = kind;
            f->Flip = flip;
            f->Mode = 2;
            f->Step();  // finds the seed
            ASSERT_EQ(f->TargetSeed, seed);
            f->Step();  // aims
            const TMouthOffset m = MouthOffsets[static_cast<size_t>(kind)];
            // Mouth offsets are given for a size of 128 and scaled to the fish's 20. Flip scales
            // the sideways part, so a negative Flip puts the mouth on the other side; the height
            // does not depend on it.
            EXPECT_NEAR(f->TargetX, 100 - f->Flip * 20 * m.DX / 128, 1e-9);
            EXPECT_NEAR(f->TargetY, 100 + 20 * m.DY / 128, 1e-9);
            // Standing at its target, its mouth is on the seed.
            f->X = f->TargetX;
            f->Y = f->TargetY;
            EXPECT_NEAR(f->MouthX(), 100, 1e-9);
            EXPECT_NEAR(f->MouthY(), 100, 1e-9);
        }
    }
}

TEST_F(RybkiTest, AFishWithItsMouthOnTheSeedEatsItAndNoOneKeepsIt) {
    TPestka* seed = TPestka::Create(0, 300, 200, 0, 0, 1, 1, 1, 3);
    TRybka* eater = FishAt(0, 0);
    eater->Mode = 2;
    eater->TargetSeed = seed;
    // The fish stands at (0, 0), so MouthX() is just the mouth's offset from its centre. Setting X
    // leaves MouthY() unaffected for the next line.
    eater->X = 300 - eater->MouthX();  // mouth on the seed
    eater->Y = 200 - eater->MouthY();
    eater->TargetX = eater->X;
    eater->TargetY = eater->Y;
    TRybka* rival = FishAt(700, 400);
    rival->Mode = 2;
    rival->TargetSeed = seed;

    int ticks = 0;
    while (!seed->Dead && ticks < 200) {
        ProcessPestki();
        ProcessRybki();
        ++ticks;
    }
    // A seed just eaten is marked Dead but stays in memory until the next ProcessPestki. Both fish
    // must have let go by now, or that call would leave them with a dangling pointer.
    ASSERT_TRUE(seed->Dead);
    EXPECT_EQ(eater->TargetSeed, nullptr);
    EXPECT_EQ(rival->TargetSeed, nullptr);
    EXPECT_EQ(eater->Mode, 2);  // it looks for the next seed
    ProcessPestki();            // frees the seed
    EXPECT_EQ(PestkiList.Count(), 0);
    ProcessRybki();
    EXPECT_EQ(eater->Mode, 1);
    EXPECT_EQ(rival->Mode, 1);
}

// Every claim must name a seed that is still in the list; checked by address
// only, so a stale claim fails here rather than being read.
TEST_F(RybkiTest, NoFishEverHoldsASeedThatIsGone) {
    for (int i = 0; i < 30; ++i) {
        TRybka* f = TRybka::CreateRandom();
        f->Mode = 2;
    }
    CurrentTool = 8;
    LeftDown = true;
    int eaten = 0;
    for (int t = 0; t < 4000; ++t) {
        // The seed tool scatters at a pointer that roams the field.
        PointAt(400 + 380 * std::sin(t / 97.0), 225 + 200 * std::cos(t / 61.0));
        ProcessPestki();
        ProcessRybki();
        std::set<const TPestka*> live;
        for (const TPestka* s : PestkiList) {
            live.insert(s);
            // A seed that died this tick is still listed here and is freed by the next
            // ProcessPestki, so it is counted once.
            eaten += s->Dead;
        }
        for (const TRybka* f : RybkiList) {
            if (!f->TargetSeed) continue;
            // This has to come before TargetSeed is read: ASSERT leaves the test at once, so a
            // pointer to a freed seed is never followed.
            ASSERT_TRUE(live.count(f->TargetSeed)) << "tick " << t;
            ASSERT_EQ(f->Mode, 2) << "tick " << t;
            ASSERT_FALSE(f->TargetSeed->Dead) << "tick " << t;
        }
    }
    EXPECT_GT(eaten, 50);
}

TEST_F(RybkiTest, TheRightButtonHeldOnAFishBurstsItInItsColour) {
    struct Case {
        double px, py;
        bool right, under;
    };
    // The fish is at (400, 200) with Size 20; the hit box includes its edges.
    const Case cases[] = {
        {400, 200, true, true},    {380, 180, true, true},    {420, 220, true, true},
        {379.9, 200, true, false}, {400, 220.1, true, false}, {600, 300, true, false},
        {400, 200, false, true},
    };
    for (const Case& c : cases) {
        RybkiList.Clear();
        ParticlesList.Clear();
        TRybka* f = FishAt(400, 200);
        PointAt(c.px, c.py);
        RightDown = c.right;
        // The fish has no velocity, so its move in this tick leaves it at (400, 200) and the box
        // spans exactly 380 to 420 by 180 to 220.
        ProcessRybki();
        const bool burst = c.right && c.under;
        // A burst fish is freed, so f may be read only in the branch where the list still holds
        // it; a wrong count must stop the test first.
        ASSERT_EQ(RybkiList.Count(), burst ? 0 : 1) << c.px << "," << c.py;
        if (burst) {
            EXPECT_GE(ParticlesList.Count(), 5);
            EXPECT_LE(ParticlesList.Count(), 14);
        } else {
            EXPECT_EQ(ParticlesList.Count(), 0);
            EXPECT_EQ(f->UnderCursor, c.under) << c.px << "," << c.py;
        }
    }
}

TEST_F(RybkiTest, TheBurstThrowsFiveToFourteenParticlesAtTheFish) {
    std::set<int> counts;
    for (int i = 0; i < 300; ++i) {
        ParticlesList.Clear();
        TRybka f(123, 45, 0, 0);
        f.ColorR = 0.1, f.ColorG = 0.2, f.ColorB = 0.3;
        f.Burst();
        counts.insert(ParticlesList.Count());
        for (const TParticle* p : ParticlesList) {
            EXPECT_EQ(p->X, 123);
            EXPECT_EQ(p->Y, 45);
            EXPECT_EQ(p->ColorR, 0.1);
            EXPECT_EQ(p->ColorG, 0.2);
            EXPECT_EQ(p->ColorB, 0.3);
            EXPECT_TRUE(p->Alpha > 0.9 && p->Alpha <= 1);
            EXPECT_TRUE(p->Size >= 2 && p->Size < 16);
            EXPECT_TRUE(std::fabs(p->VX) <= 5 && std::fabs(p->VY) <= 5);
            EXPECT_FALSE(p->LeavesField);
            EXPECT_EQ(p->Gravity, 1);
            EXPECT_EQ(p->Cell, -1);
            EXPECT_EQ(p->Texture, -1);
        }
    }
    EXPECT_EQ(*counts.begin(), 5);
    EXPECT_EQ(*counts.rbegin(), 14);
    // Ten different counts with 5 lowest and 14 highest mean that each number between them
    // occurred.
    EXPECT_EQ(counts.size(), 10u);
}

TEST_F(RybkiTest, AllowedNumberRoundsHalvesToEven) {
    struct Case {
        int32_t amount, n;
    };
    // The allowed number is the amount divided by 20. Halves go to the even neighbour: 50 gives
    // 2.5 and so 2, while 70 gives 3.5 and so 4.
    const Case cases[] = {{10, 0},  {20, 1},  {30, 2},  {50, 2},   {70, 4},   {90, 4},
                          {100, 5}, {110, 6}, {130, 6}, {150, 8},  {2000, 100}};
    for (const Case& c : cases) {
        EffectAmount[10] = c.amount;
        EXPECT_EQ(AllowedRybki(), c.n) << c.amount;
    }
}

TEST_F(RybkiTest, AmbientFishAppearOnlyWhileOnAndUpToTheAllowedNumber) {
    struct Case {
        bool on;
        int32_t amount, want;
    };
    const Case cases[] = {{false, 100, 0}, {true, 10, 0}, {true, 50, 2}, {true, 100, 5}};
    for (const Case& c : cases) {
        RybkiList.Clear();
        EffectOn[7] = c.on;
        EffectAmount[10] = c.amount;
        int most = 0;
        for (int t = 0; t < 2000; ++t) {
            ProcessRybki();
            // The highest count is kept as well as the last one, so going over the limit for a few
            // ticks would also fail.
            most = std::max(most, RybkiList.Count());
        }
        EXPECT_EQ(most, c.want) << c.on << " " << c.amount;
        EXPECT_EQ(RybkiList.Count(), c.want) << c.on << " " << c.amount;
    }
}

TEST_F(RybkiTest, TrimKillsTheFishBeyondTheAllowedNumberInListOrder) {
    std::vector<TRybka*> fish;
    for (int i = 0; i < 5; ++i) fish.push_back(FishAt(100 + 100 * i, 200));
    EffectAmount[10] = 50;
    TrimRybki();
    // Trimming only marks the fish, so all five pointers are still valid here; ProcessRybki then
    // removes the marked ones.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fish[static_cast<size_t>(i)]->Dead, i >= 2) << i;
    ProcessRybki();
    ASSERT_EQ(RybkiList.Count(), 2);
    EXPECT_EQ(RybkiList.Item(0), fish[0]);
    EXPECT_EQ(RybkiList.Item(1), fish[1]);
    // Three fish burst, each into 5 to 14 particles, which makes 15 to 42.
    EXPECT_GE(ParticlesList.Count(), 15);
    EXPECT_LE(ParticlesList.Count(), 42);
}

TEST_F(RybkiTest, ThePanelsMinusOptionTrimsTheFish) {
    for (int i = 0; i < 8; ++i) FishAt(100 + 50 * i, 200);
    EffectAmount[10] = 60;  // 3 fish; one minus makes 50, 2 fish
    // Left click on the fish icon, then on the minus option under it.
    for (const auto& [x, y] : {std::pair{693.0, 426.0}, std::pair{33.0, 381.0}}) {
        PointAt(x, y);
        // The pressed flag stands for the moment of the click and is cleared after each round, so
        // the second click counts as a new one.
        LeftPressed = LeftDown = true;
        UpdatePanel();
        ApplyToKinds(ApplyPanelActions());
        LeftPressed = LeftDown = false;
    }
    ASSERT_EQ(EffectAmount[10], 50);
    int dead = 0;
    for (const TRybka* f : RybkiList) dead += f->Dead;
    // Of 8 fish 2 may stay. ProcessRybki has not run yet, so the other 6 are still in the list and
    // can be counted by their Dead flag.
    EXPECT_EQ(dead, 6);
}

TEST_F(RybkiTest, SwitchingFishOffBurstsEveryFishPaintedOrNot) {
    EffectOn[7] = true;
    for (int i = 0; i < 4; ++i) TRybka::CreateRandom();
    CurrentTool = 10;
    PointAt(693, 426);  // the fish icon
    RightPressed = RightDown = true;
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    EXPECT_FALSE(EffectOn[7]);
    // Unlike trimming, switching off empties the list at once, without a ProcessRybki call.
    EXPECT_EQ(RybkiList.Count(), 0);
    EXPECT_GE(ParticlesList.Count(), 4 * 5);
    EXPECT_LE(ParticlesList.Count(), 4 * 14);
}

TEST_F(RybkiTest, PaintingMakesNoDrawAtAllWhenTheRuleSaysNo) {
    ExpectNoPaintingWhenTheRuleSaysNo(10, 8, ProcessRybki, [] { return RybkiList.Count(); });
}

TEST_F(RybkiTest, PaintedFishSetOffAlongThePointerAtFifteenAtMost) {
    LeftDown = true;
    CurrentTool = 10;
    PointAt(400, 200);
    MouseDX = 50;  // right and down
    MouseDY = 50;
    const int ticks = 4000;
    for (int t = 0; t < ticks; ++t) {
        const int before = RybkiList.Count();
        ProcessRybki();
        if (RybkiList.Count() == before) continue;
        const TRybka* f = RybkiList.Item(RybkiList.Count() - 1);
        EXPECT_TRUE(std::fabs(f->X - 400) <= 10 && std::fabs(f->Y - 200) <= 10);
        EXPECT_TRUE(f->VX >= 1.5 && f->VX < 2.5) << f->VX;
        // The pointer's Y grows downward and the field's upward, so a downward pointer move gives
        // a negative VY.
        EXPECT_TRUE(f->VY >= -2.5 && f->VY < -1.5) << f->VY;
        // Emptying the list keeps each new fish the only one, read in the tick it appears.
        RybkiList.Clear();
    }
    // Fast pointer: the throw is shortened to 15.
    MouseDX = 2000;
    MouseDY = -2000;
    while (RybkiList.Count() == 0) ProcessRybki();
    const TRybka* f = RybkiList.Item(0);
    EXPECT_NEAR(Length(f->VX, f->VY), 15, 1e-9);
    EXPECT_GT(f->VX, 0);
    EXPECT_GT(f->VY, 0);
}

TEST_F(RybkiTest, TheFishToolPaintsAboutOneTickInEight) {
    LeftDown = true;
    CurrentTool = 10;
    PointAt(400, 200);
    const int ticks = 8000;
    int made = 0;
    for (int t = 0; t < ticks; ++t) {
        ProcessRybki();
        made += RybkiList.Count();
        // With the list emptied every tick, Count is the number made in that tick alone, and no
        // earlier fish is added twice.
        RybkiList.Clear();
    }
    // Binomial(8000, 1/8): mean 1000, sd about 30; six sd either way.
    EXPECT_GT(made, 820);
    EXPECT_LT(made, 1180);
}

}  // namespace
