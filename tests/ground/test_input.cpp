// Each tick takes the input events of its own span of time: however the
// ticks fall into passes of the loop, every event lands in the tick it
// happened in, in order, and no press is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InputSource.h"
#include "core/TickSource.h"
#include "tests/support/FakeClock.h"

namespace {

constexpr int64_t Hz = 6'000'000;
constexpr int64_t Tick = 100'000;  // counts a tick at Hz

// What one tick read.
struct Seen {
    int32_t dx, dy, wheel;
    bool leftDown, leftUp;
    bool keyA;
    bool operator==(const Seen&) const = default;
};

class InputTest : public ::testing::Test {
protected:
    InputTest() : clock(Hz), ticks(clock) {
        ticks.OnProcess = [this] {
            in.CloseTickAt(ticks.TickEnd());
            in.Update();
            seen.push_back({in.MotionX(), in.MotionY(), in.WheelValue(), in.LastButtonEventDown(0) > 0,
                            in.LastButtonEventUp(0) > 0, in.KeyWentDown(0x1E)});
        };
        ticks.SetMayProcess(true);
        ticks.Pass();  // starts the measurement at `now`
        start = clock.now;
    }
    // An event at `ticks` ticks and `part` of a tick after the start.
    void At(double atTicks, TInputEvent::Kind what, int32_t a, int32_t b = 0) {
        in.Queue({start + int64_t(atTicks * Tick), what, a, b});
    }
    // Passes `gap` ticks apart, until `total` ticks have run.
    void RunPasses(int gap, int total) {
        while (int(seen.size()) < total) {
            clock.now += gap * Tick;
            ticks.Pass();
        }
    }
    FakeClock clock;
    TickSource ticks;
    InputSource in;
    int64_t start = 0;
    std::vector<Seen> seen;
};

TEST_F(InputTest, EventsOfASlowPassLandInTheTicksTheyHappenedIn) {
    // Tick k spans (k-1, k] ticks after the start.
    At(0.5, TInputEvent::Motion, 3, 1);
    At(1.2, TInputEvent::Motion, 5, 0);
    At(1.9, TInputEvent::Motion, 1, 1);
    At(2.0, TInputEvent::ButtonDown, 0);  // on the edge: the earlier tick
    At(3.5, TInputEvent::Wheel, 240);
    At(3.6, TInputEvent::KeyDown, 0x1E);
    At(3.7, TInputEvent::KeyUp, 0x1E);
    RunPasses(4, 4);
    ASSERT_NEAR(ticks.Owed(), 0, 1e-6);
    const std::vector<Seen> want = {
        {3, 1, 0, false, false, false},
        {6, 1, 0, true, false, false},
        {0, 0, 0, true, false, false},
        {0, 0, 240, true, false, true},
    };
    EXPECT_EQ(seen, want);
}

class PassesTest : public InputTest {
public:
    void TestBody() override {}
    std::vector<Seen> Run(int gap) {
        for (int i = 0; i < 24; ++i) At(i + 0.3, TInputEvent::Motion, i, -i);
        At(5.5, TInputEvent::ButtonDown, 0);
        At(17.25, TInputEvent::ButtonUp, 0);
        At(9.9, TInputEvent::Wheel, 120);
        RunPasses(gap, 24);
        return seen;
    }
};

TEST(InputPasses, OnePassATickAndFourATickSeeTheSame) {
    PassesTest one, four, three;
    const std::vector<Seen> onePerPass = one.Run(1);
    ASSERT_EQ(onePerPass.size(), 24u);
    EXPECT_EQ(four.Run(4), onePerPass);
    EXPECT_EQ(three.Run(3), onePerPass);
}

TEST_F(InputTest, AClickWithinOneTickIsAPressThenARelease) {
    At(0.3, TInputEvent::ButtonDown, 0);
    At(0.31, TInputEvent::ButtonUp, 0);
    At(0.5, TInputEvent::Motion, 7, 0);  // after the release: waits with it
    At(0.6, TInputEvent::ButtonDown, 0);
    At(0.61, TInputEvent::ButtonUp, 0);
    RunPasses(4, 4);
    const std::vector<Seen> want = {
        {0, 0, 0, true, false, false},
        {7, 0, 0, false, true, false},
        {0, 0, 0, true, false, false},
        {0, 0, 0, false, true, false},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(in.Queued(), 0u);
}

TEST_F(InputTest, LateEventsGoToTheNextTickAndEarlyOnesWaitInOrder) {
    RunPasses(1, 2);
    seen.clear();
    // Stamped in a tick already run, queued behind one stamped in the future:
    // the late one goes to the next tick, the future one waits for its own,
    // and nothing behind it overtakes it.
    At(1.5, TInputEvent::Motion, 1, 0);
    At(4.5, TInputEvent::Motion, 10, 0);
    At(0.5, TInputEvent::Motion, 100, 0);
    RunPasses(1, 3);
    EXPECT_EQ(seen[0].dx, 1);
    EXPECT_EQ(seen[1].dx, 0);
    EXPECT_EQ(seen[2].dx, 110);
}

}  // namespace
