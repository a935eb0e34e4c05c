// Flies as a child plays with them, through the replay runner: pick the fly
// tool on the panel, paint flies, let them buzz about, then hold the right
// button still until every fly has been gathered and swatted. The frames are
// written to fly-swat/ in the build folder.
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/UnitMuchy.h"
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

class FlySwatTest : public ReplayTest {
protected:
    FlySwatTest() : ReplayTest(77, "fly-swat") {}
    static double MeanDistance(double x, double y) {
        double sum = 0;
        for (const TMucha* f : MuchyList) sum += std::hypot(f->X - x, f->Y - y);
        return MuchyList.Count() ? sum / MuchyList.Count() : 0;
    }
};

TEST_F(FlySwatTest, PaintFliesThenHoldTheRightButtonStillUntilAllAreSwatted) {
    // 1. From (0, 0) up to the fly icon (item 5, x 363) after the title.
    Play(At(2) + MoveTo(363, 440) + At(520) + "down left\n" + At(522) + "up left\n");
    ASSERT_EQ(CurrentTool, 5);

    // 2. Down into the playfield and a stroke to the right.
    Play(At(524) + MoveTo(200, 200) + "run 5\nshot before\n");
    ASSERT_EQ(MuchyList.Count(), 0);
    std::string stroke = At(Ticks() + 1) + "down left\n";
    for (int32_t t = 1; t <= 120; ++t) stroke += At(Ticks() + 1 + t) + "move 2 0\n";
    Play(stroke + "up left\nrun 2\nshot painted\n");
    const int painted = MuchyList.Count();
    EXPECT_GE(painted, 6);  // about 15: one tick in eight
    EXPECT_LE(painted, 30);
    EXPECT_EQ(ParticlesList.Count(), 0);
    EXPECT_GT(Changed("before", "painted", 150, 500, 120, 280), 500);
    // No button held: only the one-in-400 tick can have set a fly chasing.
    int chasingEarly = 0;
    for (const TMucha* f : MuchyList) chasingEarly += f->Mode == 0;
    EXPECT_LE(chasingEarly, painted / 3);

    // 3. They buzz about: the frame keeps changing, wings beat, no fly ends.
    Play("run 200\nshot buzz_a\nrun 5\nshot buzz_b\n");
    EXPECT_EQ(MuchyList.Count(), painted);
    EXPECT_GT(Changed("buzz_a", "buzz_b", 0, W, 0, 380), 300);
    for (const TMucha* f : MuchyList) {
        EXPECT_TRUE(f->X > -60 && f->X < W + 60 && f->Y > -60 && f->Y < H + 60);
        EXPECT_EQ(f->Tilt, -8 * f->VX);
    }

    // 4. The pointer to the middle, away from every fly if it can be, and the
    //    right button held there without moving.
    Play(At(Ticks() + 1) + MoveTo(400, 200) + "run 3\n");
    const double px = MouseX, py = MouseY;
    const double spreadBefore = MeanDistance(px, py);
    Play("down right\nrun 30\nshot gathering\n");
    int chasing = 0;
    for (const TMucha* f : MuchyList) chasing += f->Mode == 0;
    EXPECT_GT(chasing, MuchyList.Count() / 2);  // 1 - 0.9^30: nearly all
    EXPECT_LT(MeanDistance(px, py), spreadBefore);

    // 5. Held on, every fly comes within reach and bursts.
    int swatted = 0;
    for (int i = 0; i < 40 && MuchyList.Count() > 0; ++i) Play("run 30\n");
    swatted = painted - MuchyList.Count();
    EXPECT_GT(ParticlesList.Count(), 0);  // the last splashes are still flying
    Play("shot swatted\n");
    EXPECT_EQ(MuchyList.Count(), 0) << "after " << Ticks() << " ticks";
    EXPECT_EQ(swatted, painted);
    EXPECT_EQ(MouseX, px);
    EXPECT_EQ(MouseY, py);

    // 6. Released: the splashes fade and the field is as it was.
    Play("up right\nrun 250\nshot after\n");
    EXPECT_EQ(ParticlesList.Count(), 0);
    // (Below the panel, and above and below the two cursors at y 200.)
    EXPECT_LT(Changed("before", "after", 0, W, 0, 170) + Changed("before", "after", 0, W, 230, 340),
              50);
}

}  // namespace
