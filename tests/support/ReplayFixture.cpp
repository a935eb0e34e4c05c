/*
 * Plays script text part by part through one Replay per test, so that ticks and the world carry on
 * from one part to the next. Shots are kept by name for comparing and also written out as PNG
 * files. Digests stands apart: it runs a whole script in a Replay of its own.
 */
#include "tests/support/ReplayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/Numeric.h"
#include "core/Pointer.h"
#include "tests/support/Frames.h"
#include "tools/offscreen/PngWriter.h"

void ReplayTest::SetUp() {
    GlTest::SetUp();
    std::filesystem::create_directories(OutDir);
    replay_ = std::make_unique<Replay>(seed_, W, H);
}

void ReplayTest::TearDown() {
    // The replay goes before the base class resets the world.
    replay_.reset();
    GlTest::TearDown();
}

void ReplayTest::Play(const std::string& text) {
    std::istringstream in(text);
    std::vector<ReplayCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(in, commands, error)) << error;
    ASSERT_TRUE(replay_->Run(
        commands,
        [&](const std::string& name, const std::vector<uint8_t>& rgba) {
            // A later shot of the same name replaces the earlier one.
            shots_[name] = rgba;
            return WritePng(OutDir + "/" + name + ".png", rgba, W, H);
        },
        [](const std::string&) {}, error))
        << error;
}

std::string ReplayTest::MoveTo(double x, double y) {
    std::ostringstream s;
    // One count is taken as two world units, with y turned over: from y 100 to 440 gives -170.
    s << "move " << RoundInt((x - MouseX) / 2) << " " << RoundInt((MouseY - y) / 2) << "\n";
    return s.str();
}

void ReplayTest::ClickItem(int32_t item, const char* button) {
    // Items are 66 wide, so item 2 is clicked at x = 165. Both ticks are counted from the last one
    // run before this call.
    Play(Next() + MoveTo(66 * item + 33, 440) + "run 30\ndown " + button + "\n" + Next(33) + "up " + button +
         "\nrun 2\n");
}

int ReplayTest::Changed(const std::string& a, const std::string& b, int32_t x0, int32_t x1, int32_t y0,
                        int32_t y1) const {
    return ChangedPixels(shots_.at(a), shots_.at(b), W, H, x0, x1, y0, y1);
}

std::vector<std::string> Digests(uint64_t seed, const std::string& text) {
    std::istringstream in(text);
    std::vector<ReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(in, commands, error)) << error;
    std::vector<std::string> digests;
    Replay replay(seed, 800, 450);
    EXPECT_TRUE(replay.Run(commands, nullptr, [&](const std::string& d) { digests.push_back(d); },
                           error))
        << error;
    return digests;
}
