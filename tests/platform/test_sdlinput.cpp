// The SDL input source: events read at once after a slow frame are spread
// over the time since the previous read, and nothing is kept while the
// window is not in front.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/SdlInput.h"

namespace {

SDL_Event Motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

TEST(SdlInput, EventsReadTogetherAreSpreadOverTheTimeSinceTheLastRead) {
    SdlInput in;
    in.Stamp(1000);
    for (int i = 1; i <= 4; ++i) in.HandleEvent(Motion(i, 0));
    in.Stamp(2000);  // the four happened in (1000, 2000]: at 1250, 1500, 1750, 2000
    in.CloseTickAt(1500);
    in.Update();
    EXPECT_EQ(in.MotionX(), 1 + 2);
    in.CloseTickAt(1749);
    in.Update();
    EXPECT_EQ(in.MotionX(), 0);
    in.CloseTickAt(2000);
    in.Update();
    EXPECT_EQ(in.MotionX(), 3 + 4);
}

TEST(SdlInput, AQuickClickReadInOneGoIsAPressThenARelease) {
    SdlInput in;
    in.Stamp(0);
    in.HandleEvent(Button(SDL_BUTTON_RIGHT, true));
    in.HandleEvent(Button(SDL_BUTTON_RIGHT, false));
    in.Stamp(10);
    in.CloseTickAt(100);
    in.Update();
    EXPECT_EQ(in.LastButtonEventDown(1), 1);
    in.Update();
    EXPECT_EQ(in.LastButtonEventUp(1), 1);
}

TEST(SdlInput, NothingIsKeptWhileTheWindowIsNotInFront) {
    SdlInput in;
    in.Stamp(0);
    in.HandleEvent(Motion(5, 5));
    in.Stamp(10);
    in.SetFocused(false);
    in.HandleEvent(Motion(7, 7));
    in.HandleEvent(Button(SDL_BUTTON_LEFT, true));
    in.Stamp(20);
    EXPECT_EQ(in.Queued(), 0u);
    in.SetFocused(true);
    in.Update();
    EXPECT_EQ(in.MotionX(), 0);
    EXPECT_EQ(in.LastButtonEventDown(0), 0);
}

}  // namespace
