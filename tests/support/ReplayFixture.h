#pragma once
// A road through the world as a child plays it, through the replay runner: a
// seeded world in an 800 x 450 window (one world unit is one pixel), played
// part by part, its shots kept by name and written as PNG files to a folder
// of the test's own in the build folder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GlFixture.h"
#include "tools/replay/Replay.h"

// The digests a script asks for, run from its start with the seed in an
// 800 x 450 window; a script that does not parse or run fails the test.
std::vector<std::string> Digests(uint64_t seed, const std::string& text);

class ReplayTest : public GlTest {
protected:
    static constexpr int32_t W = 800, H = 450;

    ReplayTest(uint64_t seed, std::string outDir) : OutDir(std::move(outDir)), seed_(seed) {}
    void SetUp() override;
    void TearDown() override;

    // Runs the next part of the script; ticks go on from where the last one
    // ended.
    void Play(const std::string& text);
    // A move in mouse counts that brings the pointer to about (x, y).
    static std::string MoveTo(double x, double y);
    static std::string At(int32_t tick) { return "tick " + std::to_string(tick) + "\n"; }
    // The tick `after` ticks from the last one run.
    std::string Next(int32_t after = 1) const { return At(Ticks() + after); }
    int32_t Ticks() const { return replay_->TicksDone(); }
    // A click on a panel item's icon: up to the top edge, wait for the panel.
    void ClickItem(int32_t item, const char* button);
    // Pixels that differ clearly between two shots, within x0..x1, y0..y1.
    int Changed(const std::string& a, const std::string& b, int32_t x0, int32_t x1, int32_t y0,
                int32_t y1) const;

    const std::string OutDir;
    std::unique_ptr<Replay> replay_;
    std::map<std::string, std::vector<uint8_t>> shots_;

private:
    uint64_t seed_;
};
