// The adults' chords through the replay runner, as the program's input
// source gives them: the lock's sign in the corner, plain to see for four
// seconds, the panel shut with the
// pointer at the top edge and back after unlocking, a painted field cleared;
// and the same seed and input with chords give the same world. The frames are
// written to chord-road/ in the build folder.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/World.h"
#include "game/Kinds.h"
#include "objects/UnitKulki.h"
#include "panel/ControlPanel.h"
#include "tests/support/ReplayFixture.h"

namespace {

class ChordRoadTest : public ReplayTest {
protected:
    ChordRoadTest() : ReplayTest(31, "chord-road") {}
    // The lock's sign lies in the bottom-right corner; the panel's item row
    // along the top.
    int SignPixels(const std::string& a, const std::string& b) const { return Changed(a, b, 640, 800, 0, 160); }
    // The rows of the window in which shot b has a dark pixel that shot a
    // has not: the padlock itself, drawn dark on its pale disc.
    int DarkRows(const std::string& a, const std::string& b) const {
        const std::vector<uint8_t>& before = shots_.at(a);
        const std::vector<uint8_t>& after = shots_.at(b);
        auto dark = [](const std::vector<uint8_t>& shot, size_t i) {
            return std::max({shot[i], shot[i + 1], shot[i + 2]}) < 100;
        };
        int rows = 0;
        for (int32_t y = 0; y < H; ++y) {
            bool found = false;
            for (int32_t x = 0; x < W && !found; ++x) {
                const size_t i = (size_t(y) * size_t(W) + size_t(x)) * 4;
                found = dark(after, i) && !dark(before, i);
            }
            rows += found ? 1 : 0;
        }
        return rows;
    }
    int ItemRowPixels(const std::string& a, const std::string& b) const { return Changed(a, b, 0, 792, 405, 450); }
};

TEST_F(ChordRoadTest, LockSignShownPanelShutAndBackAfterUnlocking) {
    // Past the title, the pointer at the top edge: the panel is down.
    Play(At(2) + MoveTo(400, 448) + At(560) + "shot open\n");
    ASSERT_LT(PanelState.PanelSlide, 1);

    const int32_t chordAt = Ticks() + 1;
    Play(Next() + "chord lock\nrun 4\nshot lock-sign\n");
    EXPECT_TRUE(PanelLocked);
    EXPECT_GT(SignPixels("open", "lock-sign"), 100);
    // Plain to an adult: the padlock stands at least a tenth of the window's
    // height, in the corner and nowhere else.
    EXPECT_GE(DarkRows("open", "lock-sign"), H / 10);
    EXPECT_EQ(Changed("open", "lock-sign", 0, 600, 0, 400), 0);
    // Drawing only reads the world.
    const std::string digest = WorldDigest();
    replay_->Frame();
    EXPECT_EQ(WorldDigest(), digest);

    // Clicks at the top edge, the pointer never leaving it.
    std::string clicks;
    for (int i = 0; i < 6; ++i) clicks += Next(5 * i + 5) + "down left\n" + Next(5 * i + 6) + "up left\n";
    Play(clicks + "run 1\n");
    // Four seconds after the chord the sign is still as it was.
    Play(At(chordAt + 240) + "shot four-seconds\n");
    EXPECT_LT(SignPixels("lock-sign", "four-seconds"), 20);
    Play(Next(LockSignTicks) + "shot locked\n");
    EXPECT_EQ(SignPixels("open", "locked"), 0);
    EXPECT_GT(ItemRowPixels("open", "locked"), 2000);
    EXPECT_GT(PanelState.PanelSlide, PanelState.PanelHeight - 11);
    EXPECT_EQ(CurrentTool, 0);

    Play(Next() + "chord lock\nrun 4\nshot unlock-sign\n");
    EXPECT_FALSE(PanelLocked);
    // The open padlock is not the shut one.
    EXPECT_GT(SignPixels("lock-sign", "unlock-sign"), 10);
    EXPECT_GE(DarkRows("locked", "unlock-sign"), H / 10);
    Play(Next(LockSignTicks) + "shot unlocked\n");
    EXPECT_LT(PanelState.PanelSlide, 1);
    EXPECT_LT(Changed("open", "unlocked", 0, 800, 0, 450), 20);
}

TEST_F(ChordRoadTest, TheCleanSlateEmptiesAPaintedFieldAndTheToolPaintsOn) {
    // The ball tool (item 9), a stroke of balls across the middle.
    Play(At(2) + MoveTo(66 * 9 + 33, 440) + At(560) + "down left\n" + At(562) + "up left\n");
    ASSERT_EQ(CurrentTool, 9);
    Play(Next() + MoveTo(200, 225) + "run 150\nshot empty\n");
    std::string stroke = Next() + "down left\n";
    for (int t = 2; t <= 100; ++t) stroke += Next(t) + "move 2 0\n";
    Play(stroke + Next(101) + "up left\n" + "run 1\nshot painted\n");
    ASSERT_GT(KulkiList.Count(), 5);
    ASSERT_GT(Changed("empty", "painted", 0, 800, 0, 400), 2000);

    // Cleared with the pointer back where the empty field was shot.
    Play(Next() + "chord clear\n" + MoveTo(200, 225) + "run 300\nshot cleared\n");
    EXPECT_EQ(KulkiList.Count(), 0);
    EXPECT_TRUE(WorldIsEmpty());
    EXPECT_LT(Changed("empty", "cleared", 0, 800, 0, 400), 50);
    EXPECT_EQ(CurrentTool, 9);

    // The tool is still the balls: another stroke paints them.
    stroke = Next() + "down left\n";
    for (int t = 2; t <= 60; ++t) stroke += Next(t) + "move -2 0\n";
    Play(stroke + Next(61) + "up left\nrun 1\n");
    EXPECT_GT(KulkiList.Count(), 3);
}

using ChordDeterminismTest = GlTest;

TEST_F(ChordDeterminismTest, ChordsGiveTheSameWorldForTheSameSeedAndInput) {
    std::ostringstream s;
    // The fish tool (item 10), a stroke of fish, the panel locked, clicks at
    // the top edge, a clean slate, another stroke, unlocked.
    s << "tick 1\nmove 346 -300\ntick 520\ndown left\ntick 522\nup left\ntick 524\nmove -100 100\ntick 526\ndown left\n";
    for (int t = 527; t < 600; ++t) s << "tick " << t << "\nmove 1 0\n";
    s << "tick 600\nup left\ntick 602\nchord lock\ntick 604\nmove 0 -300\ntick 606\ndown left\ntick 640\nup left\n"
         "digest\ntick 650\nchord clear\nrun 5\ndigest\ntick 660\nmove 0 100\ntick 662\ndown left\ntick 700\n"
         "up left\ntick 702\nchord lock\nrun 100\ndigest\n";
    const std::vector<std::string> first = Digests(99, s.str());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Digests(99, s.str()), first);
    for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]);
}

}  // namespace
