/*
 * Checks how a TPestka slides, slows, stops at the edges and is eaten, how FindNearestPestka
 * chooses among live seeds, and when ProcessPestki throws new ones. Seeds live in the shared
 * PestkiList: Eat only marks a seed dead and clears the claims on it, and the next ProcessPestki
 * takes it off the list. Tests of throwing set the pointer and tool globals first. Where chance
 * decides, they count outcomes over many runs and accept a band around the mean.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "objects/UnitPestki.h"
#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/WorldFixture.h"

namespace {

// What Eat's claim clearers were called with, and whether the seed was
// already marked dead then.
struct ClearCall {
    // The pointer is kept only to be compared with the seed that was eaten.
    const TPestka* seed;
    bool deadThen;
};
std::vector<ClearCall> ClearCalls;
// Registers the recorder once for the whole program, before any test runs. The vector is defined
// above it, so it already exists by then, and being global it can be reached by a lambda that
// captures nothing. Dead is read during the call because afterwards it would be true whichever
// came first.
const TClaims<TPestka>::Clearer RecordClears(
    [](const TPestka* seed, TLeaving) { ClearCalls.push_back({seed, seed->Dead}); });

class PestkiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The record is shared by all tests here, so it is emptied before each one. Doing this
        // after the base set-up also drops anything recorded during that.
        ClearCalls.clear();
    }

    static TPestka* SeedAt(double x, double y, double size = 2) {
        return TPestka::Create(0, x, y, 0, 0, 1, 1, 1, size);
    }
};

TEST_F(PestkiTest, CreateStoresItsValuesAndDrawsAngleAndAlpha) {
    for (int32_t leaf = 0; leaf < 4; ++leaf) {
        TPestka s(leaf, 1, 2, 3, 4, 0.5, 0.6, 0.7, 2.5);
        // The leaf number 0 to 3 is an index into LeafTextures, so leaf 0 gets texture 2 and leaf
        // 3 gets texture 5.
        EXPECT_EQ(s.Texture, LeafTextures[leaf]);
        EXPECT_EQ(s.X, 1);
        EXPECT_EQ(s.VY, 4);
        EXPECT_EQ(s.ColorG, 0.6);
        EXPECT_EQ(s.Size, 2.5);
        EXPECT_GE(s.Angle, 0);
        EXPECT_LT(s.Angle, 360);
        EXPECT_GT(s.Alpha, 0.9);
        EXPECT_LE(s.Alpha, 1);
        EXPECT_FALSE(s.Dead);
    }
    EXPECT_EQ(LeafTextures, (std::array<int32_t, 4>{2, 3, 4, 5}));
}

TEST_F(PestkiTest, StepSlidesSlowsStopsAtTheEdgesAndSpinsWithSpeed) {
    struct Case {
        double x, y, vx, vy;
        double wantX, wantY, wantVX, wantVY;
    };
    const double w = WorldWidth, h = WorldHeight;
    // A seed moves, loses 7 percent of its speed, and at an edge is put back on it with half of
    // what is left, pointing inward. From x = 1 with vx = -3 it reaches -2, is set to 0, and gets
    // 3 * 0.93 / 2 = 1.395. The particles, by contrast, keep their overshoot.
    const Case cases[] = {
        {100, 100, 2, -1, 102, 99, 2 * 0.93, -0.93},
        {100, 100, 0.1, 0, 100.1, 100, 0.1 * 0.93, 0},
        {1, 100, -3, 0, 0, 100, 3 * 0.93 / 2, 0},              // left
        {w - 1, 100, 3, 0, w, 100, -3 * 0.93 / 2, 0},          // right
        {100, 1, 0, -3, 100, 0, 0, 3 * 0.93 / 2},              // bottom
        {100, h - 1, 0, 3, 100, h, 0, -3 * 0.93 / 2},          // top
        {1, 1, -5, -5, 0, 0, 5 * 0.93 / 2, 5 * 0.93 / 2},      // a corner
        {0, 0, 0, 0, 0, 0, 0, 0},                              // on the edge, still
        {-20, 100, 5, 0, 0, 100, 5 * 0.93 / 2, 0},             // outside, moving in
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<TPestka>(1, c.x, c.y, c.vx, c.vy, 1, 1, 1, 2);
        const double angle = s->Angle;
        s->Step();
        SCOPED_TRACE(testing::Message() << "from " << c.x << ", " << c.y);
        EXPECT_DOUBLE_EQ(s->X, c.wantX);
        EXPECT_DOUBLE_EQ(s->Y, c.wantY);
        EXPECT_DOUBLE_EQ(s->VX, c.wantVX);
        EXPECT_DOUBLE_EQ(s->VY, c.wantVY);
        const double speed = std::hypot(c.wantVX, c.wantVY);
        // The turn is 60 times the speed left after the step, capped at 20, so the cap applies
        // from a speed of one third. A VX of 0.1 slows to 0.093 and turns the seed by 5.58. Angle
        // is not wrapped at 360, or this difference could come out negative.
        EXPECT_NEAR(s->Angle - angle, std::min(60 * speed, 20.0), 1e-9);
        EXPECT_FALSE(s->Dead);
    }
}

TEST_F(PestkiTest, AThrownSeedNeverLeavesThePlayfield) {
    for (int i = 0; i < 50; ++i) {
        TPestka* s = SeedAt(400, 200);
        // Speeds reach 343 across and 245 up or down, in mixed directions, so fast seeds would
        // overshoot the edges by far if they were not put back.
        s->VX = (i % 2 ? 1 : -1) * (i * 7.0);
        s->VY = (i % 3 ? 1 : -1) * (i * 5.0);
    }
    for (int tick = 0; tick < 300; ++tick) {
        ProcessPestki();
        for (const TPestka* s : PestkiList) {
            ASSERT_GE(s->X, 0);
            ASSERT_LE(s->X, WorldWidth);
            ASSERT_GE(s->Y, 0);
            ASSERT_LE(s->Y, WorldHeight);
        }
    }
    EXPECT_EQ(PestkiList.Count(), 50);
}

TEST_F(PestkiTest, ContainsTheDrawnSquareGrownByFourEdgesIncluded) {
    auto s = std::make_unique<TPestka>(0, 100, 50, 0, 0, 1, 1, 1, 2.5);
    // The half-width is 6.5, so the square runs from 93.5 to 106.5 and from 43.5 to 56.5. Doubles
    // hold these values exactly, which makes testing the edge itself reliable.
    const double r = 2.5 + 4;
    const double e = 1e-9;
    struct Case {
        double dx, dy;
        bool in;
    };
    const Case cases[] = {
        {0, 0, true},       {r, r, true},       {-r, r, true},     {r, -r, true},
        {-r, -r, true},     {r + e, 0, false},  {-r - e, 0, false}, {0, r + e, false},
        {0, -r - e, false}, {r, r + e, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->Contains(100 + c.dx, 50 + c.dy), c.in) << c.dx << ", " << c.dy;
    }
}

TEST_F(PestkiTest, EatMarksTheSeedDeadThenClearsTheClaimsOnIt) {
    TPestka* s = SeedAt(100, 100);
    s->Eat();
    EXPECT_TRUE(s->Dead);
    ASSERT_EQ(ClearCalls.size(), 1u);
    EXPECT_EQ(ClearCalls[0].seed, s);
    EXPECT_TRUE(ClearCalls[0].deadThen);
    ProcessPestki();
    EXPECT_EQ(PestkiList.Count(), 0);
}

TEST_F(PestkiTest, FindNearestFindsNothingWithoutALiveSeed) {
    EXPECT_EQ(FindNearestPestka(100, 100), nullptr);
    // Eaten seeds stay on the list until the next ProcessPestki, so the search has to skip them
    // itself.
    SeedAt(100, 100)->Eat();
    SeedAt(200, 100)->Eat();
    EXPECT_EQ(FindNearestPestka(100, 100), nullptr);
}

TEST_F(PestkiTest, FindNearestAlwaysFindsTheOneLiveSeed) {
    SeedAt(110, 100)->Eat();
    // This seed is about 671 away, far beyond 200 more than either eaten one. It is found only if
    // dead seeds do not set the best distance, and every time only if the first live seed is taken
    // without a draw.
    TPestka* only = SeedAt(700, 400);
    SeedAt(100, 100)->Eat();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(FindNearestPestka(100, 100), only);
}

TEST_F(PestkiTest, FindNearestNowAndThenTakesALaterSeedWithin200UnitsFarther) {
    struct Case {
        double laterDistance;  // the nearer seed lies 10 away and comes first
        bool mayBeChosen;
    };
    const int n = 20000;
    // The limit is the best distance plus 200, included: with the nearer seed at 10, 210 is in
    // reach and 211 is not. A later seed at an equal 10 does not count as nearer and also has just
    // the one-in-ten chance.
    for (const Case& c : {Case{10, true}, Case{150, true}, Case{210, true},
                          Case{211, false}, Case{400, false}}) {
        PestkiList.Clear();
        TPestka* nearer = SeedAt(110, 100);
        TPestka* later = SeedAt(100 + c.laterDistance, 100);
        int laterChosen = 0;
        for (int i = 0; i < n; ++i) {
            const TPestka* got = FindNearestPestka(100, 100);
            ASSERT_TRUE(got == nearer || got == later);
            laterChosen += got == later;
        }
        SCOPED_TRACE(testing::Message() << "later seed " << c.laterDistance << " away");
        if (c.mayBeChosen) {
            // Binomial(20000, 1/10): mean 2000, sd about 42; 6 sd either side.
            EXPECT_GT(laterChosen, 2000 - 255);
            EXPECT_LT(laterChosen, 2000 + 255);
        } else {
            EXPECT_EQ(laterChosen, 0);
        }
    }
}

TEST_F(PestkiTest, FindNearestLetsANearerLaterSeedTakeOver) {
    SeedAt(110, 100);                     // 10 away
    SeedAt(150, 100);                     // 50 away: sometimes chosen, best stays 10
    TPestka* nearest = SeedAt(105, 100);  // 5 away
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(FindNearestPestka(100, 100), nearest);
    // A seed picked by the one-in-ten choice does not become the best
    // distance: a later seed 230 away stays out of reach (best 10 + 200).
    PestkiList.Clear();
    TPestka* first = SeedAt(110, 100);
    SeedAt(150, 100);
    // If choosing the seed 50 away had raised the best distance to 50, the limit would be 250 and
    // this one could be picked.
    const TPestka* distant = SeedAt(330, 100);
    int firstChosen = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const TPestka* got = FindNearestPestka(100, 100);
        ASSERT_NE(got, distant);
        firstChosen += got == first;
    }
    // Binomial(20000, 9/10): sd about 42; 6 sd either side.
    EXPECT_GT(firstChosen, 0.9 * n - 255);
    EXPECT_LT(firstChosen, 0.9 * n + 255);
}

TEST_F(PestkiTest, TheSeedToolThrowsOnlyUnderThePaintRule) {
    struct Case {
        bool leftDown, boxDragged, overPanel;
        int32_t tool;
        bool throws;
    };
    const Case cases[] = {
        {true, false, false, 8, true},  {false, false, false, 8, false},
        {true, true, false, 8, false},  {true, false, true, 8, false},
        {true, false, false, 1, false}, {true, false, false, 0, false},
    };
    for (const Case& c : cases) {
        PestkiList.Clear();
        LeftDown = c.leftDown;
        BoxDragged = c.boxDragged;
        PointerOverPanel = c.overPanel;
        CurrentTool = c.tool;
        // An allowed throw happens in only about one tick in three, so a single pass could leave
        // the list empty by chance. Sixty empty passes in a row are practically impossible.
        for (int i = 0; i < 60; ++i) ProcessPestki();
        EXPECT_EQ(PestkiList.Count() > 0, c.throws)
            << c.leftDown << c.boxDragged << c.overPanel << " tool " << c.tool;
    }
}

TEST_F(PestkiTest, HoldingStillScattersAboutOneSeedInThreeTicksWithinTenUnits) {
    LeftDown = true;
    CurrentTool = 8;
    MouseX = 300;
    MouseY = 200;
    const int ticks = 6000;
    for (int i = 0; i < ticks; ++i) {
        const int before = PestkiList.Count();
        ProcessPestki();
        ASSERT_LE(PestkiList.Count(), before + 1);
        if (PestkiList.Count() > before) {
            // New seeds go to the end and none is eaten here, so the old count is the index of the
            // new seed.
            const TPestka* s = PestkiList.Item(before);
            EXPECT_LE(std::fabs(s->X - 300), 10);
            EXPECT_LE(std::fabs(s->Y - 200), 10);
            // The random part includes -0.5 itself, so the small allowance keeps that end from
            // failing the strict comparison.
            EXPECT_LT(std::fabs(s->VX), 0.5 + 1e-12);
            EXPECT_LT(std::fabs(s->VY), 0.5 + 1e-12);
            EXPECT_GE(s->Size, 1);
            EXPECT_LT(s->Size, 3);
            EXPECT_EQ(s->ColorR, 1);
        }
    }
    // Binomial(6000, 1/3): mean 2000, sd about 37; 6 sd either side.
    EXPECT_GT(PestkiList.Count(), 2000 - 220);
    EXPECT_LT(PestkiList.Count(), 2000 + 220);
}

TEST_F(PestkiTest, AThrownSeedTakesAFifthOfThePointersMovement) {
    LeftDown = true;
    CurrentTool = 8;
    MouseX = 300;
    MouseY = 200;
    MouseDX = 10;
    MouseDY = 10;  // downward
    for (int i = 0; i < 300; ++i) {
        PestkiList.Clear();
        ProcessPestki();
        // Many passes throw nothing and leave this loop empty; over 300 passes about a hundred
        // seeds are checked.
        for (const TPestka* s : PestkiList) {
            // A fifth of 10 is 2, with a spread of 0.5 either way; the downward movement becomes
            // -2 because world y grows upward.
            EXPECT_GE(s->VX, 2 - 0.5);
            EXPECT_LT(s->VX, 2 + 0.5);
            EXPECT_GE(s->VY, -2 - 0.5);
            EXPECT_LT(s->VY, -2 + 0.5);
        }
    }
}

}  // namespace
