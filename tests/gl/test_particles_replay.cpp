// The particle and seed tools as a child uses them, through the replay
// runner: pick the tool on the panel, paint a stroke, look at the frames.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GlFixture.h"
#include "tests/support/Frames.h"
#include "tools/replay/Replay.h"

namespace {

constexpr int32_t W = 800, H = 450;  // one world unit is one pixel
constexpr int32_t StrokeY = 220, StrokeX0 = 100, StrokeX1 = 500;
constexpr int32_t StrokeTicks = 40;  // 5 counts (10 units) a tick

using Shots = std::map<std::string, std::vector<uint8_t>>;

// From the start the pointer is at (0, 0). The title screen is gone after
// tick 500. The tool's icon is clicked, the pointer goes down to the stroke's
// start, and the stroke is painted left to right; shots are taken before the
// stroke, at its end, and `laterTicks` after the button is let go.
std::string StrokeScript(int32_t item, int32_t midTicks, int32_t laterTicks) {
    const int32_t iconX = 66 * item + 33;
    std::ostringstream s;
    s << "tick 2\nmove " << iconX / 2 << " -220\n"  // to the icon, y 440
      << "tick 520\ndown left\ntick 522\nup left\n"
      << "tick 524\nmove " << (StrokeX0 - iconX) / 2 << " " << (440 - StrokeY) / 2 << "\n"
      << "run 5\nshot before\n"
      << "tick 540\ndown left\n";
    for (int32_t t = 1; t <= StrokeTicks; ++t) s << "tick " << 540 + t << "\nmove 5 0\n";
    s << "run 1\nshot stroke\n"
      << "up left\nrun " << midTicks << "\nshot mid\n"
      << "run " << laterTicks - midTicks << "\nshot later\n";
    return s.str();
}

Shots RunScript(const std::string& text) {
    std::istringstream in(text);
    std::vector<ReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(in, commands, error)) << error;
    Shots shots;
    Replay replay(7, W, H);
    EXPECT_TRUE(replay.Run(
        commands,
        [&](const std::string& name, const std::vector<uint8_t>& rgba) {
            shots[name] = rgba;
            return true;
        },
        [](const std::string&) {}, error))
        << error;
    return shots;
}


// The band around the stroke, away from both places the cursor is drawn
// (its start in "before", its end afterwards) and below the panel.
int ChangedAlongStroke(const Shots& shots, const std::string& name, int32_t x0, int32_t x1) {
    return ChangedPixels(shots.at("before"), shots.at(name), W, H, x0, x1, StrokeY - 120, StrokeY + 40);
}

using ToolReplayTest = GlTest;

TEST_F(ToolReplayTest, PaintedParticlesFollowTheStrokeAndFadeInAboutAHundredTicks) {
    const Shots shots = RunScript(StrokeScript(1, 60, 150));
    ASSERT_EQ(shots.size(), 4u);
    // Each 50 units of the stroke's second half, where particles have not
    // yet drifted far from where they were painted, shows some.
    for (int32_t x = 300; x < StrokeX1 - 20; x += 50) {
        EXPECT_GT(ChangedAlongStroke(shots, "stroke", x, x + 50), 100) << "at x " << x;
    }
    // Sixty ticks on they have fallen below the stroke, and some still show
    // there (about 4000 to 7500 changed pixels over a dozen seeds).
    EXPECT_GT(ChangedPixels(shots.at("before"), shots.at("mid"), W, H, 0, W, 0, StrokeY - 40), 1500);
    EXPECT_EQ(ChangedAlongStroke(shots, "later", 150, 480), 0);
}

TEST_F(ToolReplayTest, ScatteredSeedsLieAlongTheStrokeAndStay) {
    const Shots shots = RunScript(StrokeScript(8, 60, 150));
    ASSERT_EQ(shots.size(), 4u);
    // About one seed in three ticks: some in every 100 units of the stroke.
    for (int32_t x = StrokeX0 + 20; x < StrokeX1 - 80; x += 100) {
        const int32_t painted = ChangedAlongStroke(shots, "stroke", x, x + 100);
        EXPECT_GT(painted, 10) << "at x " << x;
        EXPECT_GE(ChangedAlongStroke(shots, "later", x, x + 100), painted / 2) << "at x " << x;
    }
}

}  // namespace
