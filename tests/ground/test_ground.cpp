// The ground's shared pieces that every kind leans on: the playfield's edges,
// claims, and where a painted object starts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Claims.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"

namespace {

class GroundTest : public ::testing::Test {
protected:
    // Sets the far edges that the cases below count on, x 800 and y 450.
    void SetUp() override { SetWindowSize(1280, 720); }  // 800 x 450
};

// One position and velocity with what should come of it. A velocity component that is turned is
// also divided by damping, while one that is not turned stays whole.
struct EdgeCase {
    double x, y, vx, vy;
    double damping;
    bool edgeCounts;
    double wantX, wantY, wantVX, wantVY;
};

TEST_F(GroundTest, BounceOffEdgesPutsBackAndTurnsIn) {
    // Each axis is handled by itself. In the second case x 803 goes back to 800 and vx 2 becomes
    // -1, y 451 goes back to 450 and vy 6 becomes -3, both halved by the damping of 2.
    const EdgeCase cases[] = {
        {-3, 200, -4, 1, 1, false, 0, 200, 4, 1},
        {803, 451, 2, 6, 2, false, 800, 450, -1, -3},
        {400, -1, 0, -8, 2, false, 400, 0, 0, 4},
        // On the edge: moved on only when the edge counts.
        {0, 450, -2, 3, 1, false, 0, 450, -2, 3},
        {0, 450, -2, 3, 1, true, 0, 450, 2, -3},
        {400, 200, -5, 5, 2, true, 400, 200, -5, 5},
    };
    for (const EdgeCase& c : cases) {
        // Copies, because BounceOffEdges changes its first four arguments in place.
        double x = c.x, y = c.y, vx = c.vx, vy = c.vy;
        BounceOffEdges(x, y, vx, vy, c.damping, c.edgeCounts);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
        EXPECT_EQ(vx, c.wantVX) << c.x << "," << c.y;
        EXPECT_EQ(vy, c.wantVY) << c.x << "," << c.y;
    }
}

TEST_F(GroundTest, TurnBackLeavesThePositionOutside) {
    // The wanted positions only repeat the given ones and are not compared: the case is const, so
    // the call cannot move it. At 805, -2 with damping 2, the velocity 6, -6 becomes -3, 3.
    const EdgeCase cases[] = {
        {-3, 460, -4, 1, 1, false, -3, 460, 4, -1},
        {805, -2, 6, -6, 2, false, 805, -2, -3, 3},
        {800, 0, 6, -6, 1, false, 800, 0, 6, -6},  // on the edge is inside
    };
    for (const EdgeCase& c : cases) {
        double vx = c.vx, vy = c.vy;
        TurnBackIntoField(c.x, c.y, vx, vy, c.damping);
        EXPECT_EQ(vx, c.wantVX) << c.x << "," << c.y;
        EXPECT_EQ(vy, c.wantVY) << c.x << "," << c.y;
    }
}

TEST_F(GroundTest, AWindowSizeGivesTheWorldsAndNoWidthKeepsIt) {
    SetWindowSize(1366, 768);
    EXPECT_EQ(WorldWidth, 800);
    EXPECT_EQ(WorldHeight, 449);
    EXPECT_EQ(ClientWidth, 1366);
    SetWindowSize(0, 768);
    EXPECT_EQ(WorldHeight, 449);
    // The client size takes the 0 even though the world keeps its height from the last usable
    // width.
    EXPECT_EQ(ClientWidth, 0);
    SetWindowSize(800, 0);
    EXPECT_EQ(WorldHeight, 1);  // a height of 0 counts as 1
}

// Empty, since the claims are told apart here by the object's address alone.
struct Target {};
// One call to a clearer, with the number of the clearer that got it. The defaulted comparison lets
// whole lists be compared, order included.
struct Call {
    const Target* target;
    TLeaving why;
    int clearer;
    bool operator==(const Call&) const = default;
};
// Defined ahead of the clearers that write to it. Objects at namespace scope in one file are
// constructed from top to bottom, so First registers before Second, and the expected order below
// rests on that.
std::vector<Call> Calls;
const TClaims<Target>::Clearer First([](const Target* t, TLeaving why) { Calls.push_back({t, why, 1}); });
const TClaims<Target>::Clearer Second([](const Target* t, TLeaving why) { Calls.push_back({t, why, 2}); });

TEST_F(GroundTest, DroppingClaimsAsksEveryRegisteredKindInOrder) {
    // The list outlives a test, so calls left from an earlier run are dropped first.
    Calls.clear();
    Target a, b;
    TClaims<Target>::DropClaims(&a, TLeaving::Bursting);
    TClaims<Target>::DropClaims(&b, TLeaving::Freed);
    EXPECT_EQ(Calls, (std::vector<Call>{{&a, TLeaving::Bursting, 1},
                                        {&a, TLeaving::Bursting, 2},
                                        {&b, TLeaving::Freed, 1},
                                        {&b, TLeaving::Freed, 2}}));
}

TEST_F(GroundTest, AThrowDrawsPlaceThenVelocityInOrder) {
    MouseX = 300, MouseY = 200, MouseDX = 10, MouseDY = -25;
    RandomSeed(5);
    // Looks ahead at the four numbers the throw will draw, then seeds again so that it draws the
    // same ones. A braced list is evaluated from left to right, which makes r[0] the first draw.
    const double r[4] = {Random(), Random(), Random(), Random()};
    RandomSeed(5);
    const TThrow t = ThrowFromPointer(20, 5);
    EXPECT_EQ(t.X, 300 + (r[0] - 0.5) * 20);
    EXPECT_EQ(t.Y, 200 + (r[1] - 0.5) * 20);
    // A pointer step of 10 divided by 5 adds 2 to vx, and the step of -25 adds 5 to vy with its
    // sign turned.
    EXPECT_EQ(t.VX, (r[2] - 0.5) + 10 / 5.0);
    EXPECT_EQ(t.VY, (r[3] - 0.5) + 25 / 5.0);  // the pointer's dy counts downward
    RandomSeed(5);
    const TThrow n = NearPointer(20);
    EXPECT_EQ(n.X, t.X);
    EXPECT_EQ(n.Y, t.Y);
    // The next number being the third of the sequence shows that NearPointer used up just the two
    // for the place.
    EXPECT_EQ(Random(), r[2]);  // two draws only
}

TEST_F(GroundTest, PaintingNeedsTheButtonTheToolAndThePointerOffThePanelWithNoDrag) {
    // The first case meets all the conditions, and each of the others breaks exactly one of them,
    // so a condition that was ignored would show up by itself.
    struct Case { bool left, dragged, overPanel; int32_t tool; bool paints; };
    const Case cases[] = {
        {true, false, false, 4, true}, {false, false, false, 4, false}, {true, true, false, 4, false},
        {true, false, true, 4, false}, {true, false, false, 5, false},
    };
    for (const Case& c : cases) {
        LeftDown = c.left;
        BoxDragged = c.dragged;
        PointerOverPanel = c.overPanel;
        CurrentTool = c.tool;
        EXPECT_EQ(MayPaint(4), c.paints) << c.left << c.dragged << c.overPanel << c.tool;
    }
    // The pointer and tool state is global, so it is put back for the tests that follow.
    LeftDown = BoxDragged = PointerOverPanel = false;
    CurrentTool = 0;
}

}  // namespace
