// A throw flies as far at any frame rate: the same drag and release, stamped
// in real time, gives the same world whether the loop runs one tick a pass
// or four.
#include <gtest/gtest.h>

#include <string>

#include "core/Host.h"
#include "core/InputSource.h"
#include "core/Random.h"
#include "core/TickSource.h"
#include "core/World.h"
#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "objects/UnitButtons.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr int64_t Hz = 6'000'000;
constexpr int64_t TickCounts = 100'000;  // at Hz

class ThrowTest : public WorldTest {
protected:
    // Grabs a leaf tile, drags it right and up for ten ticks, lets go in the
    // middle of a tick and lets it fly; the loop runs `perPass` ticks a pass.
    std::string Throw(int perPass, double* thrownVX) {
        ResetWorld(ClientWidth, ClientHeight);
        RandomSeed(3);
        TitleTimer = 0;
        TButtonBox* box = TButtonBox::Create(1, 400, 225, 0, 0, 1);
        FakeClock clock(Hz);
        TickSource ticks(clock);
        int ran = 0;
        ticks.OnProcess = [&] {
            Input.CloseTickAt(ticks.TickEnd());
            ProcessTick();
            ++ran;
            if (ran == 14) *thrownVX = box->VX;
        };
        ticks.SetMayProcess(true);
        ticks.Pass();
        const int64_t start = clock.now;
        auto at = [&](double t, TInputEvent::Kind what, int32_t a, int32_t b = 0) {
            Input.Queue({start + int64_t(t * TickCounts), what, a, b});
        };
        at(0.5, TInputEvent::Motion, 200, -112);  // onto the tile
        at(2.5, TInputEvent::ButtonDown, 0);
        for (int i = 0; i < 10; ++i) at(3.5 + i, TInputEvent::Motion, 6, -2);
        at(12.7, TInputEvent::ButtonUp, 0);
        while (ran < 40) {
            clock.now += perPass * TickCounts;
            ticks.Pass();
        }
        return WorldDigest();
    }
};

TEST_F(ThrowTest, ATileFliesAsFarAtFifteenFramesASecondAsAtSixty) {
    double vx60 = 0, vx15 = 0;
    const std::string atSixty = Throw(1, &vx60);
    const std::string atFifteen = Throw(4, &vx15);
    // Thrown with a fifth of the last tick's six counts (twelve units).
    EXPECT_DOUBLE_EQ(vx60, 0.2 * 12);
    EXPECT_EQ(vx15, vx60);
    EXPECT_EQ(atFifteen, atSixty);
}

}  // namespace
