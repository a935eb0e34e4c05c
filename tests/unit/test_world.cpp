/*
 * Checks the shared world state and the random generator the rest of the program draws from.
 * ExpectStartState lists the start values once and serves two tests: one on a fresh fixture, one
 * after the world has been disturbed and reset. The title timer test runs Tick and follows the
 * counters, while the generator tests need no world and seed themselves.
 */
#include <gtest/gtest.h>

#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "tests/support/WorldFixture.h"

namespace {

using WorldStateTest = WorldTest;

// Uses EXPECT, not ASSERT, so one run reports every value that is off.
void ExpectStartState() {
    for (bool on : EffectOn) EXPECT_FALSE(on);
    for (int32_t a : EffectAmount) EXPECT_EQ(a, 100);
    EXPECT_EQ(CurrentTool, 0);
    EXPECT_EQ(FrameCount, 0);
    EXPECT_EQ(TitleTimer, 1000);
    EXPECT_FLOAT_EQ(PaintColor[0], 0.5f);
    EXPECT_FLOAT_EQ(PaintColor[1], 0.7f);
    EXPECT_FLOAT_EQ(PaintColor[2], 0.4f);
    EXPECT_FLOAT_EQ(PaintColorDark[0], 0.3f);
    EXPECT_FLOAT_EQ(PaintColorDark[1], 0.4f);
    EXPECT_FLOAT_EQ(PaintColorDark[2], 0.2f);
    EXPECT_EQ(PanelState.PanelSlide, 0);  // the panel is fully shown at start
    EXPECT_EQ(PanelState.ItemCount, 12);
    EXPECT_EQ(PanelState.ItemOn.size(), 12u);
    EXPECT_EQ(PanelState.IconHalfSize, 24);
    EXPECT_EQ(PanelState.ItemHalfPitch, 33);
    EXPECT_EQ(PanelState.PanelHeight, 50);
    EXPECT_EQ(PanelState.RowHeight, 45);
    EXPECT_FALSE(PointerOverPanel);
    EXPECT_EQ(MouseX, 0);
    EXPECT_EQ(MouseY, 0);
    EXPECT_FALSE(LeftDown);
    EXPECT_FALSE(RightDown);
    EXPECT_FALSE(BoxDragged);
    // The raw pointer starts in the middle of the 1280 x 720 window, while MouseX and MouseY start
    // at 0.
    EXPECT_EQ(RawPointerX, 640);
    EXPECT_EQ(RawPointerY, 360);
}

TEST_F(WorldStateTest, StartsInTheStartState) { ExpectStartState(); }

TEST_F(WorldStateTest, ResetPutsTheWholeWorldBack) {
    Input.Move(40, -30);
    Input.Button(0, true);
    // Input only takes effect in a tick, so without this LeftDown would still be false.
    Tick(30);
    EffectOn[7] = true;
    EffectAmount[3] = 2000;
    CurrentTool = 10;
    PaintColor[1] = 0;
    PanelState.PanelSlide = 40;
    BoxDragged = true;
    // Proves that the world really was disturbed; otherwise the reset could pass without doing
    // anything.
    ASSERT_TRUE(LeftDown);
    ResetWorld(1280, 720);
    ExpectStartState();
}

TEST_F(WorldStateTest, TitleTimerFallsByTwoATickToZero) {
    Tick();
    EXPECT_EQ(FrameCount, 1);
    EXPECT_EQ(TitleTimer, 998);
    // 998 - 2 x 498 = 2, so the next tick lands exactly on 0 and the ten after it must not go
    // below.
    Tick(498);
    EXPECT_EQ(TitleTimer, 2);
    Tick();
    EXPECT_EQ(TitleTimer, 0);
    Tick(10);
    EXPECT_EQ(TitleTimer, 0);
    EXPECT_EQ(FrameCount, 510);
}

TEST(RandomGenerator, RangesAndSeeding) {
    RandomSeed(7);
    for (int i = 0; i < 10000; ++i) {
        double r = Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        int32_t n = Random(6);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 6);
        // An upper limit of 0 is allowed and gives 0, as does 1.
        ASSERT_EQ(Random(0), 0);
        ASSERT_EQ(Random(1), 0);
    }
    RandomSeed(99);
    double a = Random();
    int32_t b = Random(1000);
    RandomSeed(99);
    // Both forms draw from the one seeded sequence, so they must be called in the same order to
    // repeat.
    EXPECT_EQ(Random(), a);
    EXPECT_EQ(Random(1000), b);
}

TEST(RandomGenerator, IntegersAreUniform) {
    // 60000 draws of Random(6): each face 10000 expected, sd ~91; 5 sd bounds.
    RandomSeed(2024);
    int counts[6] = {};
    // The result indexes the array directly, which relies on Random(6) staying within 0 to 5.
    for (int i = 0; i < 60000; ++i) ++counts[Random(6)];
    for (int c : counts) {
        EXPECT_GT(c, 10000 - 460);
        EXPECT_LT(c, 10000 + 460);
    }
}

}  // namespace
