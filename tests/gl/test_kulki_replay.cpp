// Balls as a child plays with them, through the replay runner: pick the ball
// tool on the panel, paint a stroke of balls high up, let them fall and come
// to rest on the floor, pop some with the right button. Frames go to
// ball-road/ in the build folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/GlFixture.h"
#include "tests/support/ReplayFixture.h"
#include "tools/offscreen/PngWriter.h"
#include "tools/replay/Replay.h"

namespace {

class BallRoadTest : public ReplayTest {
protected:
    BallRoadTest() : ReplayTest(2025, "ball-road") {}
};

TEST_F(BallRoadTest, PaintFallRestAndPop) {
    // 1. Up to the ball icon (item 9, x 627) after the title.
    Play(At(2) + MoveTo(626, 440) + At(520) + "down left\n" + At(522) + "up left\n");
    EXPECT_EQ(CurrentTool, 9);

    // 2. High up on the left, below the open panel; a stroke to the right, balls thrown along.
    Play(At(524) + MoveTo(100, 340) + "run 5\nshot before\n");
    std::string stroke = At(540) + "down left\n";
    for (int32_t t = 1; t <= 150; ++t) stroke += At(540 + t) + "move 2 0\n";
    Play(stroke + "up left\nshot painted\n");
    const int painted = KulkiList.Count();
    EXPECT_GE(painted, 10);  // about 19: one tick in eight
    EXPECT_LE(painted, 32);
    EXPECT_EQ(ParticlesList.Count(), 0);
    EXPECT_GT(Changed("before", "painted", 0, W, 200, 420), 2000);

    // 3. They fall and come to rest on the floor, heaped where they crowd
    //    but never sunk into each other.
    Play("run 900\nshot rest\n");
    ASSERT_EQ(KulkiList.Count(), painted);
    int onFloor = 0;
    for (const TKulka* a : KulkiList) {
        EXPECT_LT(std::hypot(a->VX, a->VY), 1) << a->X << "," << a->Y;
        onFloor += a->Y <= a->Size + 1;
        // Held up by the floor or by a ball it touches lower down.
        bool held = a->Y <= a->Size + 1;
        for (const TKulka* b : KulkiList) {
            if (a == b) continue;
            const double d = std::hypot(a->X - b->X, a->Y - b->Y), r = a->Size + b->Size;
            EXPECT_GT(d, 0.9 * r) << "sunk: " << a->X << "," << a->Y << " in " << b->X << ","
                                  << b->Y;
            held |= b->Y < a->Y && d <= r + 1;
        }
        EXPECT_TRUE(held) << "floating at " << a->X << "," << a->Y;
    }
    EXPECT_GE(onFloor, painted / 2);
    EXPECT_GT(Changed("painted", "rest", 0, W, 0, 120), 2000);

    // 4. The right button held on a ball pops it (and any other under the
    //    pointer) into particles in its colour.
    const TKulka* target = nullptr;
    for (const TKulka* b : KulkiList)
        if (b->Y <= b->Size + 1 && (!target || b->Size > target->Size)) target = b;
    ASSERT_NE(target, nullptr);
    const double r = target->ColorR, g = target->ColorG, b = target->ColorB;
    Play(At(Ticks() + 1) + MoveTo(target->X, target->Y) + "run 3\nshot over\ndown right\n" +
         At(Ticks() + 8) + "up right\nshot popped\n");
    EXPECT_LT(KulkiList.Count(), painted);
    for (const TKulka* k : KulkiList) EXPECT_NE(k, target);
    int inItsColour = 0;
    for (const TParticle* p : ParticlesList)
        inItsColour += p->ColorR == r && p->ColorG == g && p->ColorB == b;
    EXPECT_GE(inItsColour, 5);
    EXPECT_LE(inItsColour, 14);
    Play("run 20\nshot splash\n");
}

}  // namespace
