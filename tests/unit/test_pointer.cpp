#include <gtest/gtest.h>

#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/WorldFixture.h"

namespace {

using PointerTest = WorldTest;

TEST_F(PointerTest, MotionMovesTwoUnitsPerCountAndDownwardLowersY) {
    Input.Move(100, -100);  // right and away from the user: up
    Tick();
    ASSERT_EQ(MouseX, 200);
    ASSERT_EQ(MouseY, 200);
    Input.Move(5, 3);
    Tick();
    EXPECT_EQ(MouseDX, 10);
    EXPECT_EQ(MouseDY, 6);
    EXPECT_EQ(MouseX, 210);
    EXPECT_EQ(MouseY, 194);
    Tick();  // no motion this tick
    EXPECT_EQ(MouseDX, 0);
    EXPECT_EQ(MouseDY, 0);
}

TEST_F(PointerTest, ClampsToThePlayfieldButReportsTheFullMovement) {
    Input.Move(-7, 0);
    Tick();
    EXPECT_EQ(MouseX, 0);
    EXPECT_EQ(MouseDX, -14);
    Input.Move(1000, -1000);
    Tick();
    EXPECT_EQ(MouseX, WorldWidth);  // the edges themselves are reachable
    EXPECT_EQ(MouseY, WorldHeight);
    EXPECT_EQ(MouseDX, 2000);
    EXPECT_EQ(MouseDY, -2000);
}

TEST_F(PointerTest, FirstTickSeesThePointerAtTheOriginWithNoButton) {
    // Whatever the mouse did before the first tick, its effects see the
    // start state: the pointer step comes after them.
    Input.Move(50, -50);
    Input.Button(0, true);
    Inp->Update();
    ++FrameCount;
    EXPECT_EQ(MouseX, 0);
    EXPECT_EQ(MouseY, 0);
    EXPECT_FALSE(LeftDown);
    EXPECT_EQ(RawPointerX, 640);  // half the window's width
    EXPECT_EQ(RawPointerY, 360);
    PointerStep();
    EXPECT_EQ(MouseX, 100);
    EXPECT_TRUE(LeftDown);
}

TEST_F(PointerTest, PressIsTrueForExactlyOneStep) {
    Input.Button(0, true);
    Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_TRUE(LeftPressed);
    for (int i = 0; i < 3; ++i) {
        Tick();  // no new event: the last one still says "down"
        EXPECT_TRUE(LeftDown);
        EXPECT_FALSE(LeftPressed);
    }
    Input.Button(0, false);
    Tick();
    EXPECT_FALSE(LeftDown);
    EXPECT_FALSE(LeftPressed);
}

TEST_F(PointerTest, ButtonsAreIndependentAndAQuickClickIsNeverLost) {
    Input.Button(1, true);
    Tick();
    EXPECT_TRUE(RightDown);
    EXPECT_TRUE(RightPressed);
    EXPECT_FALSE(LeftDown);
    // Press and release read in one tick: pressed in it, let go in the next.
    Input.Button(0, true);
    Input.Button(0, false);
    Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_TRUE(LeftPressed);
    EXPECT_TRUE(RightDown);
    EXPECT_FALSE(RightPressed);
    Tick();
    EXPECT_FALSE(LeftDown);
    EXPECT_FALSE(LeftPressed);
    EXPECT_TRUE(RightDown);
}

TEST_F(PointerTest, GrabbedBoxClearsThePressForTheRestOfTheHold) {
    Input.Button(0, true);
    Tick();
    ASSERT_TRUE(LeftPressed);
    LeftPressed = false;  // what a grabbed box does
    Tick();
    EXPECT_FALSE(LeftPressed);
    EXPECT_TRUE(LeftDown);
}

TEST_F(PointerTest, WheelKeepsTheLastEventOfTheTick) {
    Input.Wheel(120);
    Input.Wheel(-120);
    Tick();
    EXPECT_EQ(WheelDelta, -120);
    Tick();
    EXPECT_EQ(WheelDelta, 0);
}

TEST_F(PointerTest, ButtonEventsOutsideTheEightButtonsAreIgnored) {
    Input.Button(8, true);
    Input.Button(-1, true);
    Tick();
    EXPECT_EQ(Inp->LastButtonEventDown(8), 0);
    EXPECT_EQ(Inp->LastButtonEventDown(-1), 0);
    Input.Button(2, true);  // middle: recorded, but the pointer uses 0 and 1
    Tick();
    EXPECT_EQ(Inp->LastButtonEventDown(2), 1);
    EXPECT_FALSE(LeftDown);
    EXPECT_FALSE(RightDown);
}

TEST_F(PointerTest, KeyWentDownIsAnEdgeBetweenTwoUpdates) {
    Input.Key(0x1E, true);  // A
    Tick();
    EXPECT_TRUE(Inp->KeyWentDown(0x1E));
    Tick();  // still held: no new edge
    EXPECT_FALSE(Inp->KeyWentDown(0x1E));
    Input.Key(0x1E, false);
    Tick();
    EXPECT_FALSE(Inp->KeyWentDown(0x1E));
    EXPECT_FALSE(Inp->KeyWentDown(300));
}

TEST_F(PointerTest, RawSumsWrapWithoutLosingTheChange) {
    RawPointerX = 2147483647 - 1;
    Input.Move(5, 0);
    Tick();
    EXPECT_EQ(MouseDX, 10);
}

}  // namespace
