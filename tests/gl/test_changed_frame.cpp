#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "objects/UnitPestki.h"
#include "panel/ControlPanel.h"
#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

int Swaps = 0;
void CountSwap() { ++Swaps; }

class ChangedFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        saved_ = SwapBuffersHook;
        SwapBuffersHook = CountSwap;
        ForgetDrawnFrame();
    }
    void TearDown() override {
        SwapBuffersHook = saved_;
        ForgetDrawnFrame();
        GlTest::TearDown();
    }
    // Whether the window's frame drew.
    bool Frame() {
        const int before = Swaps;
        RenderChangedFrame();
        return Swaps != before;
    }
    // Ticks until a second of the empty world's frames draws nothing; false
    // if that never happens. (A closing panel moves by ever smaller amounts:
    // a tick may not move it on screen while the next one does.)
    bool Settle() {
        for (int i = 0, quiet = 0; i < 3000; ++i) {
            Tick();
            quiet = Frame() ? 0 : quiet + 1;
            if (quiet == 60) return true;
        }
        return false;
    }

private:
    void (*saved_)() = nullptr;
};

TEST_F(ChangedFrameTest, TheTitleCountsDownOnScreenThenTheEmptyWorldStopsDrawing) {
    ASSERT_TRUE(Frame());
    // Every tick of the title changes its picture.
    for (int i = 0; i < 20; ++i) {
        Tick();
        ASSERT_TRUE(Frame()) << "tick " << i;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TitleTimer, 0);
    for (int i = 0; i < 100; ++i) {
        Tick();
        ASSERT_FALSE(Frame()) << "tick " << i;
    }
}

TEST_F(ChangedFrameTest, AnythingTheEmptyWorldShowsDrawsOneFrame) {
    TitleTimer = 0;
    ASSERT_TRUE(Settle());
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"pointer moved", [this] { Input.Move(7, -3); Tick(); }},
        {"top colour", [] { PaintColor[1] = 0.1f; }},
        {"bottom colour", [] { PaintColorDark[2] = 0.9f; }},
        {"tool", [] { CurrentTool = 3; }},
        {"panel slid", [] { PanelState.PanelSlide += 1; }},
        {"item hovered", [] { PanelState.HoveredItem = 4; }},
        {"window asked", [] { ForgetDrawnFrame(); }},
        {"title shown again", [] { TitleTimer = 1; }},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_TRUE(Frame()) << c.what;
        EXPECT_FALSE(Frame()) << c.what << ": drawn twice";
    }
    // Closing, the panel's slide ends cycling between two neighbouring
    // doubles: the picture does not move.
    PanelState.PanelSlide = 40;
    ASSERT_TRUE(Frame());
    PanelState.PanelSlide = std::nextafter(40.0, 0.0);
    EXPECT_FALSE(Frame());
    MouseX = std::nextafter(MouseX, 1000.0);
    EXPECT_FALSE(Frame());
}

TEST_F(ChangedFrameTest, AWorldWithAnObjectDrawsEveryFrame) {
    TitleTimer = 0;
    ASSERT_TRUE(Settle());
    // A seed at rest changes nothing between ticks, yet it is drawn every
    // time: pulsing and motion are not the frame's to judge.
    TPestka::Create(0, 400, 200, 0, 0, 1, 1, 1, 10);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame()) << i;
    PestkiList.Clear();
    EXPECT_TRUE(Frame()) << "the last frame showed the seed";
    EXPECT_FALSE(Frame());
}

}  // namespace
