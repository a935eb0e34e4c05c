// The fish road as a child plays it, through the replay runner: pick the fish
// tool on the panel, paint fish, let them swim, scatter seeds for them, call
// them with the right button, burst one. The world is checked after every
// stage, and the frames are written to fish-road/ in the build folder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/UnitRybki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "core/Numeric.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"
#include "tests/support/ReplayFixture.h"
#include "tests/support/Frames.h"
#include "tools/offscreen/PngWriter.h"
#include "tools/replay/Replay.h"

namespace {

class FishRoadTest : public ReplayTest {
protected:
    FishRoadTest() : ReplayTest(2024, "fish-road") {}
    static int FishNear(double x, double y, double r) {
        int n = 0;
        for (const TRybka* f : RybkiList) n += std::hypot(f->X - x, f->Y - y) <= r;
        return n;
    }
};

TEST_F(FishRoadTest, PaintSwimFeedCallAndBurst) {
    // 1. From (0, 0) up to the fish icon (item 10, x 693) after the title.
    Play(At(2) + MoveTo(692, 440) + At(520) + "down left\n" + At(522) + "up left\n");
    EXPECT_EQ(CurrentTool, 10);

    // 2. Down into the playfield; a stroke to the right, then held still.
    Play(At(524) + MoveTo(220, 186) + "run 5\nshot before\n");
    ASSERT_EQ(RybkiList.Count(), 0);
    std::string stroke = At(540) + "down left\n";
    for (int32_t t = 1; t <= 60; ++t) stroke += At(540 + t) + "move 3 0\n";
    Play(stroke + "run 60\nup left\nshot painted\n");
    const int painted = RybkiList.Count();
    EXPECT_GE(painted, 5);  // about 15: one tick in eight for 120 ticks
    EXPECT_LE(painted, 30);
    EXPECT_EQ(ParticlesList.Count(), 0);
    EXPECT_GT(Changed("before", "painted", 150, 650, 120, 260), 1000);

    // 3. They swim: they spread out, turn round and beat their tails.
    Play("run 240\nshot swim_a\nrun 20\nshot swim_b\n");
    EXPECT_EQ(RybkiList.Count(), painted);
    EXPECT_GT(Changed("swim_a", "swim_b", 0, W, 0, 380), 1000);
    std::set<double> wags;
    int facingRight = 0;
    for (const TRybka* f : RybkiList) {
        EXPECT_TRUE(f->Wag >= 0.6 && f->Wag <= 1) << f->Wag;
        wags.insert(f->Wag);
        facingRight += f->Flip < 0;
    }
    EXPECT_GT(wags.size(), size_t(painted) / 2);
    EXPECT_GT(facingRight, 0);
    EXPECT_LT(facingRight, painted);

    // 4. The seed tool (item 8, x 561): the hidden panel opens only once the
    //    pointer is near the top edge. Then seeds are scattered to and fro.
    Play(At(Ticks() + 1) + MoveTo(560, 440) + "run 30\ndown left\n" + At(Ticks() + 33) +
         "up left\nrun 2\n");
    EXPECT_EQ(CurrentTool, 8);
    std::string scatter = At(Ticks() + 1) + MoveTo(400, 186) + "run 5\ndown left\n";
    const int32_t from = Ticks() + 8;
    for (int32_t t = 0; t < 90; ++t) scatter += At(from + t) + (t < 45 ? "move 4 0\n" : "move -4 0\n");
    Play(scatter + "up left\nshot seeds\n");
    const int scattered = PestkiList.Count();
    EXPECT_GE(scattered, 15);  // about 30: one tick in three
    EXPECT_LE(scattered, 45);
    EXPECT_EQ(RybkiList.Count(), painted);

    // 5. Fish seek the seeds and eat them.
    Play("run 1500\nshot fed\n");
    EXPECT_LT(PestkiList.Count(), scattered);
    EXPECT_EQ(RybkiList.Count(), painted);

    // 6. The held right button calls them; they gather at the pointer.
    const double px = MouseX, py = MouseY;
    const int nearBefore = FishNear(px, py, 80);
    Play("down right\nrun 60\nup right\nrun 150\nshot called\n");
    int following = 0;
    for (const TRybka* f : RybkiList) following += f->Mode == 0;
    EXPECT_GT(following, 0);
    EXPECT_GT(FishNear(px, py, 80), nearBefore);
    const int afterCall = RybkiList.Count();
    EXPECT_LE(afterCall, painted);  // a fish reaching the held button bursts

    // 7. Point at one fish that no other is near, and hold the right button
    //    on it. It is stepped twice before the button is seen: aim there.
    const TRybka* target = nullptr;
    double ax = 0, ay = 0;
    for (const TRybka* f : RybkiList) {
        const double x = f->X + 2 * f->VX, y = f->Y + 2 * f->VY;
        if (f->Size < 15 || x < 30 || x > W - 30 || y < 30 || y > 350) continue;
        bool alone = true;
        for (const TRybka* g : RybkiList)
            if (g != f && std::fabs(g->X - x) < g->Size + 25 && std::fabs(g->Y - y) < g->Size + 25)
                alone = false;
        if (alone && (!target || f->Size > target->Size)) {
            target = f;
            ax = x;
            ay = y;
        }
    }
    ASSERT_NE(target, nullptr) << "no lone fish to point at";
    const double r = target->ColorR, g = target->ColorG, b = target->ColorB;
    std::set<const TRybka*> others;
    for (const TRybka* f : RybkiList)
        if (f != target) others.insert(f);
    Play(At(Ticks() + 1) + MoveTo(ax, ay) + "down right\n" + At(Ticks() + 2) +
         "up right\nshot burst\n");
    EXPECT_EQ(RybkiList.Count(), afterCall - 1);
    std::set<const TRybka*> left;
    for (const TRybka* f : RybkiList) left.insert(f);
    EXPECT_EQ(left, others);
    int inItsColour = 0;
    for (const TParticle* p : ParticlesList)
        inItsColour += p->ColorR == r && p->ColorG == g && p->ColorB == b;
    EXPECT_GE(inItsColour, 5);
    EXPECT_LE(inItsColour, 14);

    // The splash flies and fades within about a hundred ticks.
    Play("run 20\nshot splash\nrun 200\nshot after\n");
    inItsColour = 0;
    for (const TParticle* p : ParticlesList)
        inItsColour += p->ColorR == r && p->ColorG == g && p->ColorB == b;
    EXPECT_EQ(inItsColour, 0);
}

}  // namespace
