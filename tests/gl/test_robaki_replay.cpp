// The worm road as a child plays it, through the replay runner: lay leaf
// tiles and scatter seeds, paint worms between them, leave them to crawl,
// frighten them with the pointer, and burst one with a right click. The
// worms find the seeds and eat them and push the tiles about. The world is
// checked after every stage, and the frames are written to worm-road/ in the
// build folder.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "creatures/UnitRobaki.h"
#include "objects/UnitButtons.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/GlFixture.h"
#include "tests/support/ReplayFixture.h"
#include "tools/offscreen/PngWriter.h"
#include "tools/replay/Replay.h"

namespace {

class WormRoadTest : public ReplayTest {
protected:
    WormRoadTest() : ReplayTest(1111, "worm-road") {}
    // A left click on a panel item's icon: up to the top edge, wait for the
    // panel.
    void PickTool(int32_t item) {
        Play(Next() + MoveTo(66 * item + 33, 440) + "run 30\ndown left\n" + Next(33) +
             "up left\nrun 2\n");
        ASSERT_EQ(CurrentTool, item);
    }
    // Held left button from (x, y), to and fro along x for 2 x half ticks.
    void Stroke(double x, double y, int32_t half) {
        Play(Next() + MoveTo(x, y) + "run 3\n");
        std::string s = Next() + "down left\n";
        for (int32_t t = 0; t < 2 * half; ++t) s += Next(2 + t) + (t < half ? "move 2 0\n" : "move -2 0\n");
        Play(s + "up left\nrun 2\n");
    }
};

TEST_F(WormRoadTest, PaintCrawlFleeEatPushAndBurst) {
    // 1. After the title: leaf tiles on the right, left to come to rest, and
    //    seeds on the left.
    Play("tick 510\n");
    PickTool(7);
    Stroke(560, 220, 25);
    Play("run 200\n");
    ASSERT_GE(ButtonsList.Count(), 2);
    PickTool(8);
    Stroke(160, 220, 40);
    const int seeds = PestkiList.Count();
    ASSERT_GE(seeds, 15);
    std::vector<std::pair<const TButtonBox*, std::pair<double, double>>> tiles;
    for (const TButtonBox* b : ButtonsList) tiles.push_back({b, {b->X, b->Y}});

    // 2. Worms painted in the middle; the pointer then goes off to a corner.
    PickTool(6);
    Play(Next() + MoveTo(360, 220) + "run 3\nshot before\n");
    Stroke(360, 220, 40);
    Play(Next() + MoveTo(790, 10) + "run 1\nshot painted\n");
    const int worms = RobakiList.Count();
    EXPECT_GE(worms, 4);  // about 10: one tick in eight
    EXPECT_LE(worms, 25);
    EXPECT_GT(Changed("before", "painted", 250, 550, 100, 340), 300);

    // 3. Left alone for a minute they crawl about, eat seeds and push tiles.
    Play("run 3600\nshot crawled\n");
    EXPECT_EQ(RobakiList.Count(), worms);
    EXPECT_LT(PestkiList.Count(), seeds);
    double pushed = 0;
    for (const auto& [b, place] : tiles)
        pushed = std::max(pushed, std::hypot(b->X - place.first, b->Y - place.second));
    EXPECT_GT(pushed, 3) << "no tile was pushed";
    EXPECT_GT(Changed("painted", "crawled", 0, W, 0, 380), 300);
    // No worm strays far from the field.
    for (const TRobak* w : RobakiList)
        EXPECT_TRUE(w->X > -50 && w->X < W + 50 && w->Y > -50 && w->Y < H + 50);

    // 4. The pointer brought 40 units to the right of a worm that stands on
    //    no box frightens it off to the left until it is out of reach.
    auto onABox = [](const TRobak* w) {
        for (const TButtonBox* b : ButtonsList)
            if (b->Contains(w->X, w->Y)) return true;
        return false;
    };
    const TRobak* scared = nullptr;
    for (const TRobak* w : RobakiList)
        if (w->X > 60 && w->X < W - 60 && w->Y > 60 && w->Y < 340 && !onABox(w)) scared = w;
    ASSERT_NE(scared, nullptr);
    const double fromX = scared->X;
    Play(Next() + MoveTo(fromX + 40, scared->Y) + "run 1\n");
    const double pointerX = MouseX, pointerY = MouseY;
    int32_t t = 0;
    while (std::hypot(scared->X - pointerX, scared->Y - pointerY) < 70 && t < 100) {
        Play("run 1\n");
        ++t;
    }
    EXPECT_LT(t, 100);
    EXPECT_LT(scared->X, fromX - 10);

    // 5. A right click on a worm apart from the others bursts it, and it
    //    alone, into particles.
    const TRobak* target = nullptr;
    for (const TRobak* w : RobakiList) {
        bool apart = true;
        for (const TRobak* o : RobakiList)
            apart = apart && (o == w || std::hypot(o->X - w->X, o->Y - w->Y) > 60);
        if (apart && w->X > 20 && w->X < W - 20 && w->Y > 20 && w->Y < 380) target = w;
    }
    ASSERT_NE(target, nullptr);
    const int before = RobakiList.Count();
    ParticlesList.Clear();
    Play(Next() + MoveTo(target->X, target->Y) + "down right\n" + Next(2) + "shot burst\n");
    Play(Next() + "up right\nrun 1\n");
    EXPECT_EQ(RobakiList.Count(), before - 1);
    EXPECT_GE(ParticlesList.Count(), 5);
    EXPECT_LE(ParticlesList.Count(), 14);
}

}  // namespace
