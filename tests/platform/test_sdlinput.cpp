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

SDL_Event Key(SDL_Scancode code, bool down, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInput, TheAdultsChordsStrikeOnceAndPopNoLetter) {
    const struct {
        SDL_Scancode key;
        TChord chord;
        int letter;  // the key's code as a child's letter
    } cases[] = {{SDL_SCANCODE_P, TChord::LockPanel, 0x19}, {SDL_SCANCODE_C, TChord::ClearField, 0x2E}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        SdlInput in;
        in.Stamp(0);
        in.HandleEvent(Key(c.key, true, KMOD_LCTRL | KMOD_LALT));
        in.Stamp(10);
        in.Update();
        EXPECT_TRUE(in.ChordStruck(c.chord));
        EXPECT_FALSE(in.KeyWentDown(c.letter));
        // Held down and repeating, then let go: no second strike, no letter.
        in.HandleEvent(Key(c.key, true, KMOD_LCTRL | KMOD_LALT, true));
        in.HandleEvent(Key(c.key, false, KMOD_LCTRL | KMOD_LALT));
        in.Stamp(20);
        in.Update();
        EXPECT_FALSE(in.ChordStruck(c.chord));
        EXPECT_FALSE(in.KeyWentDown(c.letter));
        // Without both Ctrl and Alt the key is the child's letter.
        for (Uint16 mod : {Uint16(0), Uint16(KMOD_LCTRL), Uint16(KMOD_LALT)}) {
            in.HandleEvent(Key(c.key, true, mod));
            in.Stamp(30);
            in.Update();
            EXPECT_TRUE(in.KeyWentDown(c.letter)) << "mod " << mod;
            EXPECT_FALSE(in.ChordStruck(c.chord)) << "mod " << mod;
            in.HandleEvent(Key(c.key, false, mod));
            in.Stamp(40);
            in.Update();
        }
    }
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
