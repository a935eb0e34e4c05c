// The box road as a child plays it, through the replay runner: paint shapes,
// paint leaf tiles, drag one tile across the field and throw it, sweep the
// held right button over the field to pop boxes, then let the switches bring
// boxes by themselves and switch them off again. The world is checked after
// every stage, and the frames are written to box-road/ in the build folder.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "objects/UnitButtons.h"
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

class BoxRoadTest : public ReplayTest {
protected:
    BoxRoadTest() : ReplayTest(4242, "box-road") {}
    // Held left button, to and fro along x for 2 x half ticks.
    void Stroke(int32_t half) {
        std::string s = Next() + "down left\n";
        for (int32_t t = 0; t < 2 * half; ++t) s += Next(2 + t) + (t < half ? "move 3 0\n" : "move -3 0\n");
        Play(s + "up left\nrun 2\n");
    }

    static int Count(int32_t kind, bool intact) {
        int n = 0;
        for (const TButtonBox* b : ButtonsList) n += b->Kind == kind && (!intact || b->BurstTimer == 0);
        return n;
    }
};

TEST_F(BoxRoadTest, PaintDragThrowPopAndSwitch) {
    // 1. After the title, the shape tool (item 2), and shapes painted along a
    //    stroke at y 150.
    Play("tick 510\n");
    ClickItem(2, "left");
    ASSERT_EQ(CurrentTool, 2);
    Play(Next() + MoveTo(200, 150) + "run 5\nshot before\n");
    Stroke(60);
    Play("shot shapes\n");
    const int shapes = Count(0, true);
    EXPECT_GE(shapes, 6);  // about 15: one tick in eight
    EXPECT_LE(shapes, 30);
    EXPECT_EQ(Count(1, false), 0);
    EXPECT_GT(Changed("before", "shapes", 0, W, 0, 380), 3000);

    // 2. The leaf tool (item 7), and tiles painted at y 300. They slow down
    //    to rest.
    ClickItem(7, "left");
    ASSERT_EQ(CurrentTool, 7);
    Play(Next() + MoveTo(200, 300) + "run 5\n");
    Stroke(60);
    Play("run 150\nshot tiles\n");
    const int tiles = Count(1, true);
    EXPECT_GE(tiles, 6);
    EXPECT_LE(tiles, 30);
    for (const TButtonBox* b : ButtonsList) {
        if (b->Kind != 1) continue;
        EXPECT_LT(std::hypot(b->VX, b->VY), 0.01);
    }

    // 3. Drag the last painted tile: the press picks up the earliest tile
    //    under the pointer.
    const TButtonBox* last = nullptr;
    for (const TButtonBox* b : ButtonsList)
        if (b->Kind == 1) last = b;
    ASSERT_NE(last, nullptr);
    Play(Next() + MoveTo(last->X, last->Y) + "run 3\n");
    const TButtonBox* picked = nullptr;
    for (const TButtonBox* b : ButtonsList)
        if (b->Kind == 1 && b->Contains(MouseX, MouseY)) {
            picked = b;
            break;
        }
    ASSERT_NE(picked, nullptr);
    const double fromX = picked->X, fromY = picked->Y;
    const int32_t dir = fromX < W / 2 ? 1 : -1;
    const int before = ButtonsList.Count();
    std::string drag = Next() + "down left\n";
    for (int32_t t = 0; t < 60; ++t) drag += Next(2 + t) + "move " + std::to_string(3 * dir) + " 0\n";
    Play(drag + "shot dragging\n");
    EXPECT_TRUE(picked->Dragged);
    EXPECT_TRUE(BoxDragged);
    EXPECT_EQ(ButtonsList.Count(), before);  // the tool is idle while dragging
    // Released while moving: thrown with a fifth of the last move.
    Play(Next() + "move " + std::to_string(3 * dir) + " 0\nup left\nrun 1\nshot dropped\n");
    EXPECT_FALSE(picked->Dragged);
    EXPECT_FALSE(BoxDragged);
    EXPECT_NEAR(picked->VX, 1.2 * dir, 1e-9);
    EXPECT_NEAR(picked->X - fromX, 6 * 61 * dir, 25);
    EXPECT_NEAR(picked->Y, fromY, 2);
    // The lifted tile and its shadow, then the tile alone where it fell.
    EXPECT_GT(Changed("dragging", "dropped", 0, W, 0, H), 200);
    Play("run 120\n");
    EXPECT_NEAR(picked->X - fromX, 6 * 61 * dir + 1.2 * dir / 0.04, 5);

    // 4. The held right button swept over the field, row by row, pops every
    //    tile (they lie still) and most of the drifting shapes.
    std::string sweep = Next() + MoveTo(4, 30) + Next(4) + "down right\n";
    int32_t t = 5;
    for (int32_t row = 0; row < 10; ++row) {
        const std::string move = row % 2 == 0 ? "move 4 0\n" : "move -4 0\n";
        for (int32_t i = 0; i < 99; ++i) sweep += Next(t++) + move;
        if (row < 9) sweep += Next(t++) + "move 0 -20\n";
    }
    Play(sweep + "run 2\nup right\nshot popping\n");
    EXPECT_EQ(Count(1, true), 0);
    EXPECT_LT(Count(0, true), shapes);
    EXPECT_GT(ParticlesList.Count(), 0);
    Play("run 45\nshot popped\n");
    EXPECT_EQ(Count(1, false), 0);
    const int survivors = Count(0, true);
    EXPECT_EQ(ButtonsList.Count(), survivors);  // the burst ones shrank away

    // 5. Both switches on: boxes come by themselves, five of each kind.
    ClickItem(2, "right");
    ClickItem(7, "right");
    EXPECT_TRUE(EffectOn[0] && EffectOn[1]);
    Play(Next() + MoveTo(400, 200) + "run 1500\nshot ambient\n");
    EXPECT_GE(Count(0, true), 5);
    EXPECT_LE(Count(0, true), std::max(5, survivors));
    EXPECT_EQ(Count(1, true), 5);
    EXPECT_EQ(BoxCount[0], Count(0, false));
    EXPECT_EQ(BoxCount[1], Count(1, false));

    // 6. Off again: item 2 pops its shapes and keeps the list, item 7 then
    //    empties it.
    const int ambientTiles = Count(1, false);
    ClickItem(2, "right");
    EXPECT_EQ(Count(0, true), 0);
    EXPECT_EQ(Count(1, false), ambientTiles);
    ClickItem(7, "right");
    EXPECT_EQ(ButtonsList.Count(), 0);
    Play("run 150\nshot off\n");
    EXPECT_EQ(ButtonsList.Count(), 0);
    EXPECT_GT(Changed("ambient", "off", 0, W, 0, 380), 2000);
}

}  // namespace
