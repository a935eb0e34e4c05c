#include <gtest/gtest.h>

#include <string>

#include "core/TickSource.h"
#include "tests/support/FakeClock.h"

namespace {

// A counter at 1 MHz: the cases below are in microseconds.
constexpr int64_t Hz = 1'000'000;

class TickSourceTest : public ::testing::Test {
protected:
    TickSourceTest() : clock(Hz), ticks(clock) {
        ticks.OnRender = [this] { log += 'R'; };
        ticks.OnProcess = [this] { log += 'P'; };
        ticks.SetMayProcess(true);
        ticks.SetMayRender(true);
        ticks.Pass();  // the first pass starts the measurement
        log.clear();
    }
    // A pass after `micros` microseconds; returns what it did, e.g. "RPP".
    std::string PassAfter(int64_t micros) {
        log.clear();
        clock.now += micros;
        ticks.Pass();
        return log;
    }
    FakeClock clock;
    TickSource ticks;
    std::string log;
};

struct GapCase { int64_t micros; int ticks; };
TEST(TickSource, TicksOwedForOneGap) {
    const GapCase cases[] = {
        {16'667, 1},     // 1/60 s
        {33'333, 2},     // 1/30 s
        {100'000, 6},    // 0.1 s
        {200'000, 8},    // capped
        {1'000'000, 8},  // rate 1: 60 owed, capped
        {1'900'000, 8},  // rate rounds to 1
        {2'000'000, 1},  // rate 0.5 rounds half to even: 0, exactly one tick
        {5'000'000, 1},
    };
    for (const auto& c : cases) {
        FakeClock clock(Hz);
        TickSource source(clock);
        int processed = 0;
        source.OnProcess = [&] { ++processed; };
        source.SetMayProcess(true);
        source.Pass();
        clock.now += c.micros;
        EXPECT_EQ(source.Pass(), c.ticks) << c.micros << " us";
        EXPECT_EQ(processed, c.ticks);
    }
}

TEST_F(TickSourceTest, RenderComesFirstAndTheFractionIsCarried) {
    EXPECT_EQ(PassAfter(10'000), "");  // rate 100: 0.6 owed, nothing new to draw
    EXPECT_NEAR(ticks.Owed(), 0.6, 1e-6);
    EXPECT_EQ(PassAfter(10'000), "P");  // 1.2: one tick, 0.2 carried
    EXPECT_NEAR(ticks.Owed(), 0.2, 1e-6);
    EXPECT_EQ(PassAfter(33'333), "RPP");  // the frame shows the last pass's tick
}

TEST_F(TickSourceTest, LongGapDropsTheCarriedFraction) {
    PassAfter(10'000);
    ASSERT_NEAR(ticks.Owed(), 0.6, 1e-6);
    EXPECT_EQ(PassAfter(3'000'000), "P");
    EXPECT_EQ(ticks.Owed(), 0);
}

TEST_F(TickSourceTest, NothingElapsedOwesAlmostNothing) {
    // The first pass measured nothing either: two such passes so far.
    EXPECT_EQ(PassAfter(0), "");
    EXPECT_NEAR(ticks.Owed(), 2 * 60.0 / 2147483647.0, 1e-15);
}

TEST_F(TickSourceTest, FramesOnlyAfterTicksOrWhenAskedFor) {
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ticks.FrameDue());  // the first pass drew the start state
    EXPECT_EQ(PassAfter(1'000), "");
    EXPECT_EQ(PassAfter(1'000), "");
    ticks.RequestFrame();  // the window lost its picture
    EXPECT_TRUE(ticks.FrameDue());
    EXPECT_EQ(PassAfter(1'000), "R");
    EXPECT_EQ(PassAfter(1'000), "");
    EXPECT_EQ(PassAfter(16'667), "P");
    EXPECT_TRUE(ticks.FrameDue());
    EXPECT_EQ(PassAfter(1'000), "R");
}

TEST_F(TickSourceTest, HundredTwentyPassesASecondGiveSixtyTicks) {
    int frames = 0, processed = 0;
    ticks.OnRender = [&] { ++frames; };
    ticks.OnProcess = [&] { ++processed; };
    // 120 passes a second: each 8333 or 8334 us, so the counts add up to 1 s.
    int64_t start = clock.now;
    for (int i = 1; i <= 120; ++i) {
        clock.now = start + (1'000'000 * i) / 120;
        ticks.Pass();
    }
    EXPECT_EQ(processed, 60);
    // A frame follows every tick but the last, in the next pass: never more
    // frames than ticks.
    EXPECT_EQ(frames, 59);
}

TEST_F(TickSourceTest, SwitchesAndActivation) {
    ticks.SetMayProcess(false);
    EXPECT_EQ(PassAfter(50'000), "");
    // Whole ticks owed while processing is off are lost.
    EXPECT_LT(ticks.Owed(), 1.0);

    ticks.SetMayProcess(true);
    ticks.Deactivate();
    EXPECT_FALSE(ticks.MayRender());
    EXPECT_FALSE(ticks.FrameDue());
    EXPECT_EQ(PassAfter(50'000), "PPP");  // the world goes on in the background
    ticks.SetMayRender(true);             // ignored while suspended
    EXPECT_FALSE(ticks.MayRender());
    ticks.Activate();
    EXPECT_TRUE(ticks.MayRender());
    EXPECT_EQ(PassAfter(16'667), "RP");

    ticks.SetMayProcess(false);
    ticks.SetMayRender(false);
    EXPECT_EQ(PassAfter(50'000), "");
    // Activation restores only what deactivation took away.
    ticks.Deactivate();
    ticks.Activate();
    EXPECT_FALSE(ticks.MayRender());
}

TEST_F(TickSourceTest, TimeToTheNextTick) {
    PassAfter(10'000);  // 0.6 owed
    EXPECT_NEAR(ticks.SecondsUntilNextTick(), 0.4 / 60, 1e-9);
}

}  // namespace
