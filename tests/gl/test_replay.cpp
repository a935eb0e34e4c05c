// The replay tool's script and runner: frames as the program draws them, and
// the same seed and script giving the same world.
#include <cmath>
#include <map>
#include <sstream>

#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"
#include "tools/replay/Replay.h"

namespace {

std::vector<ReplayCommand> Parse(const std::string& text) {
    std::istringstream in(text);
    std::vector<ReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(in, commands, error)) << error;
    return commands;
}

struct Outcome {
    std::map<std::string, std::vector<uint8_t>> shots;
    std::vector<std::string> digests;
};

Outcome RunScript(uint64_t seed, const std::string& text) {
    Outcome o;
    Replay replay(seed, 800, 450);
    std::string error;
    EXPECT_TRUE(replay.Run(
        Parse(text),
        [&](const std::string& name, const std::vector<uint8_t>& rgba) {
            o.shots[name] = rgba;
            return true;
        },
        [&](const std::string& digest) { o.digests.push_back(digest); }, error))
        << error;
    return o;
}

using ReplayTest = GlTest;

const char* const Script =
    "# press, drag, release\n"
    "tick 5\n"
    "move 10 -5\n"
    "down left\n"
    "shot pressed\n"
    "tick 6\n"
    "move 30 -30   # up and right\n"
    "wheel -1\n"
    "key down 0x1E\n"
    "run 20\n"
    "digest\n"
    "key up 0x1E\n"
    "up left\n";

TEST_F(ReplayTest, RunsTheScriptTickByTick) {
    const Outcome o = RunScript(3, Script);
    EXPECT_EQ(FrameCount, 27);  // 6, then 20 more, then the last input's tick
    EXPECT_EQ(MouseX, 2.0 * (10 + 30));
    EXPECT_EQ(MouseY, 2.0 * (5 + 30));
    EXPECT_FALSE(LeftDown);
    ASSERT_EQ(o.digests.size(), 1u);
    EXPECT_NE(o.digests[0].find("counters 26 "), std::string::npos) << o.digests[0];
    EXPECT_NE(o.digests[0].find("buttons 10000"), std::string::npos) << o.digests[0];
}

TEST_F(ReplayTest, ShotShowsTheBackgroundGradient) {
    const Outcome o = RunScript(3, Script);
    ASSERT_EQ(o.shots.count("pressed"), 1u);
    const std::vector<uint8_t>& rgba = o.shots.at("pressed");
    ASSERT_EQ(rgba.size(), size_t(800 * 450 * 4));
    // The right edge, below the panel and clear of the title: the start
    // colours, (0.5, 0.7, 0.4) at the top and (0.3, 0.4, 0.2) at the bottom,
    // blue lit at 0.9. Rows are top first.
    for (int32_t row : {449, 300, 150}) {
        const double f = (449 - row + 0.5) / 450;
        const uint8_t* p = &rgba[(size_t(row) * 800 + 795) * 4];
        EXPECT_NEAR(p[0], (0.3 + 0.2 * f) * 255, 2) << row;
        EXPECT_NEAR(p[1], (0.4 + 0.3 * f) * 255, 2) << row;
        EXPECT_NEAR(p[2], (0.2 + 0.2 * f) * 0.9 * 255, 2) << row;
    }
}

TEST_F(ReplayTest, SameSeedAndScriptGiveTheSameWorld) {
    const std::string script = std::string(Script) + "run 200\ndigest\n";
    const Outcome first = RunScript(11, script);
    const Outcome second = RunScript(11, script);
    ASSERT_EQ(first.digests.size(), 2u);
    EXPECT_EQ(first.digests, second.digests);
    EXPECT_EQ(first.shots, second.shots);
    // The wheel's burst of flakes draws from the generator: another seed
    // gives another world.
    EXPECT_NE(RunScript(12, script).digests, first.digests);
    // Frames change nothing in the world: without its shot the run ends alike.
    std::string noShot = script;
    noShot.erase(noShot.find("shot pressed\n"), 13);
    EXPECT_EQ(RunScript(11, noShot).digests, first.digests);
}

TEST_F(ReplayTest, TickInThePastIsRefused) {
    Replay replay(1, 800, 450);
    std::string error;
    EXPECT_FALSE(replay.Run(Parse("run 10\ntick 10\n"), nullptr, nullptr, error));
    EXPECT_EQ(error, "line 2: tick 10 has already run");
}

TEST(ReplayScript, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tick 0\n", "line 1: tick wants one number from 1 up"},
        {"\n# nothing\nrun -1\n", "line 3: run wants one number from 0 up"},
        {"move 1\n", "line 1: move wants two numbers, DX DY"},
        {"move 1 x\n", "line 1: move wants two numbers, DX DY"},
        {"down both\n", "line 1: down wants left, right or middle"},
        {"key down 256\n", "line 1: key wants down or up and a scan code 1..255"},
        {"key press 30\n", "line 1: key wants down or up and a scan code 1..255"},
        {"shot a/b\n", "line 1: shot wants one name without a '/'"},
        {"jump 3\n", "line 1: unknown command 'jump'"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<ReplayCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseReplayScript(in, commands, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
