// The snake road as a child plays it, through the replay runner: switch the
// snakes on, drag the first one about on the pointer, paint roaming ones with
// the snake tool, and pop one with the held right button. The world is checked
// after every stage, and the frames are written to snake-road/ in the build
// folder.
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/UnitWaz.h"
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

class SnakeRoadTest : public ReplayTest {
protected:
    SnakeRoadTest() : ReplayTest(4343, "snake-road") {}
    static bool Listed(const TWaz* snake) {
        for (const TWaz* w : WazList)
            if (w == snake) return true;
        return false;
    }
};

TEST_F(SnakeRoadTest, LeadPaintAndPop) {
    // 1. After the title, the snakes on (right click on item 4), and the
    //    pointer down in the field until the first snake comes.
    Play("tick 510\n");
    ClickItem(4, "right");
    ASSERT_TRUE(EffectOn[3]);
    Play(Next() + MoveTo(200, 150) + "run 1\nshot before\n");
    for (int i = 0; i < 60 && WazList.Count() == 0; ++i) Play("run 10\n");
    ASSERT_GE(WazList.Count(), 1);
    TWaz* led = WazList.Item(0);
    EXPECT_FALSE(led->Roaming);
    EXPECT_GE(led->Segments.size(), 30u);
    EXPECT_LE(led->Segments.size(), 79u);

    // 2. Lead it right along y 150, then up to y 300: the head stays on the
    //    pointer and the chain trails behind it, unbroken.
    std::string lead;
    for (int32_t t = 0; t < 120; ++t) lead += Next(1 + t) + (t < 80 ? "move 3 0\n" : "move 0 -3\n");
    // The effects see the pointer as the last tick left it: one still tick
    // and the head has caught up.
    Play(lead + "run 1\nshot led\n");
    EXPECT_EQ(led->X, MouseX);
    EXPECT_EQ(led->Y, MouseY);
    EXPECT_NEAR(MouseX, 680, 1);
    EXPECT_NEAR(MouseY, 390, 1);
    const TWazEl& tail = led->Segments.back();
    EXPECT_GT(std::hypot(tail.X - led->X, tail.Y - led->Y), 100);
    for (size_t i = 1; i < led->Segments.size(); ++i) {
        const TWazEl& a = led->Segments[i - 1];
        const TWazEl& b = led->Segments[i];
        // Put back at their spacing, then moved on by their own velocity.
        EXPECT_LT(std::hypot(a.X - b.X, a.Y - b.Y), 2 * (a.Size + b.Size)) << "segment " << i;
    }
    // The rope lies behind the pointer: along the path below and left of it.
    EXPECT_LT(tail.X, led->X);
    EXPECT_GT(Changed("before", "led", 400, 700, 100, 400), 300);

    // 3. The snake tool (left click on item 4) paints roaming snakes along a
    //    stroke at y 120.
    ClickItem(4, "left");
    ASSERT_EQ(CurrentTool, 4);
    Play(Next() + MoveTo(150, 120) + "run 5\n");
    const int before = WazList.Count();
    std::string stroke = Next() + "down left\n";
    for (int32_t t = 0; t < 120; ++t) stroke += Next(2 + t) + (t < 60 ? "move 4 0\n" : "move -4 0\n");
    Play(stroke + "up left\nrun 1\nshot painted\n");
    const int painted = WazList.Count() - before;
    EXPECT_GE(painted, 6);  // about 15: one tick in eight
    EXPECT_LE(painted, 30);
    for (int i = before; i < WazList.Count(); ++i) EXPECT_TRUE(WazList.Item(i)->Roaming);
    EXPECT_FALSE(led->Roaming);
    Play("run 60\nshot roaming\n");
    EXPECT_GT(Changed("painted", "roaming", 0, W, 0, 380), 1000);

    // 4. Chase the middle of the last painted snake with the right button
    //    held: it falls apart into one particle per segment.
    const TWaz* target = WazList.Item(WazList.Count() - 1);
    const size_t segments = target->Segments.size();
    const int particles = ParticlesList.Count();
    Play(Next() + "down right\n");
    for (int i = 0; i < 60 && Listed(target); ++i) {
        const TWazEl& e = target->Segments[segments / 2];
        Play(Next() + MoveTo(e.X, e.Y));
    }
    Play(Next() + "up right\nrun 1\nshot popped\n");
    EXPECT_FALSE(Listed(target));
    // Particles fade slowly: those of the burst are all still there.
    EXPECT_GE(ParticlesList.Count(), particles + int(segments) - 5);
    EXPECT_GT(Changed("roaming", "popped", 0, W, 0, 380), 200);
}

}  // namespace
