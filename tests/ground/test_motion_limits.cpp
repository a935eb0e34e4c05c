// Motion as large as a device can send, many times in a tick: the tick's
// sum is held at 32 bits' limits instead of wrapping round, and the world's
// pointer goes to the edge it was sent to and comes back from there.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/InputSource.h"
#include "core/Pointer.h"
#include "core/World.h"

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
// The most a Wayland pointer's fixed point holds in a frame, in whole units.
constexpr int32_t Frame = 8'388'607;

TEST(MotionLimits, ATicksSumStopsAtTheLimitsAndIsKeptWhole) {
    const struct {
        const char* what;
        std::vector<int32_t> steps;
        int32_t held;
        int64_t whole;
    } cases[] = {
        {"one past the top", {Max, 1}, Max, int64_t(Max) + 1},
        {"one past the bottom", {Min, -1}, Min, int64_t(Min) - 1},
        {"there and back", {Max, Max, Min, Min}, -2, -2},
        {"the limits themselves", {Max}, Max, Max},
        {"a thousand frames", std::vector<int32_t>(1000, Frame), Max, 1000 * int64_t(Frame)},
        {"a thousand frames back", std::vector<int32_t>(1000, -Frame - 1), Min, -1000 * int64_t(Frame + 1)},
        {"ordinary motion", {3, -7, 12}, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool alongY : {false, true}) {
            ScriptedInput in;
            for (const int32_t s : c.steps) in.Move(alongY ? 0 : s, alongY ? s : 0);
            in.Update();
            EXPECT_EQ(alongY ? in.MotionY() : in.MotionX(), c.held);
            EXPECT_EQ(alongY ? in.WholeMotionY() : in.WholeMotionX(), c.whole);
            EXPECT_EQ(alongY ? in.MotionX() : in.MotionY(), 0);
            // The next tick starts from nothing.
            in.Update();
            EXPECT_EQ(in.WholeMotionX(), 0);
            EXPECT_EQ(in.WholeMotionY(), 0);
        }
    }
}

class WorldPointer : public ::testing::Test {
protected:
    WorldPointer() {
        SetWindowSize(1280, 720);
        ResetWorldScalars(1280, 720);
        Inp = &in;
        MouseX = 400;
        MouseY = WorldHeight / 2.0;
    }
    ~WorldPointer() override { Inp = nullptr; }
    void Tick() {
        in.Update();
        PointerStep();
    }
    ScriptedInput in;
};

TEST_F(WorldPointer, GoesToTheEdgeItWasSentToAndComesBackFromIt) {
    const struct {
        int32_t dx, dy;  // dy positive toward the user: down
    } cases[] = {{Frame, 0}, {0, Frame}, {-Frame - 1, -Frame - 1}, {Frame, -Frame - 1}, {Max, Min}};
    const auto sign = [](int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const double startX = MouseX, startY = MouseY;
        const double edgeX = c.dx > 0 ? WorldWidth : c.dx < 0 ? 0 : startX;
        const double edgeY = c.dy > 0 ? 0 : c.dy < 0 ? WorldHeight : startY;
        // A thousand frames in one tick, and as many in each of a thousand ticks.
        for (const int ticks : {1, 1000}) {
            for (int t = 0; t < ticks; ++t) {
                for (int i = 0; i < 1000; ++i) in.Move(c.dx, c.dy);
                Tick();
                ASSERT_EQ(MouseX, edgeX) << "tick " << t << " of " << ticks;
                ASSERT_EQ(MouseY, edgeY) << "tick " << t << " of " << ticks;
                // The step is the tick's motion, the same way round.
                ASSERT_EQ(sign(int64_t(MouseDX)), sign(c.dx));
                ASSERT_EQ(sign(int64_t(MouseDY)), sign(c.dy));
            }
        }
        // Back from the edge by ordinary counts, 2 units a count.
        in.Move(-10 * sign(c.dx), -10 * sign(c.dy));
        Tick();
        EXPECT_EQ(MouseX, edgeX - 20 * sign(c.dx));
        EXPECT_EQ(MouseY, edgeY + 20 * sign(c.dy));
        MouseX = 400;
        MouseY = WorldHeight / 2.0;
    }
}

}  // namespace
