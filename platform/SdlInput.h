#pragma once
// The input source over SDL events: mouse, finger and key events are stamped
// and queued as they arrive, and each tick takes those of its span; keys are
// numbered by PC set-1 scan codes, each under the code of the character it
// types on the user's layout (core/KeyTable.h). Positions (fingers, pens,
// absolute pointers) reach the world as the counts that bring its pointer
// there.
#include <SDL.h>

#include <array>
#include <vector>

#include "core/InputSource.h"
#include "core/KeyTable.h"
#include "platform/PointerPlace.h"

class SdlInput : public InputSource {
public:
    // Takes the mouse, finger and pointer-watch events and the key presses
    // and releases in; they are queued for the ticks by Stamp. A change of
    // keyboard layout is taken up at the next key. Pointer and finger events
    // of other windows than the playfield's move nothing.
    void HandleEvent(const SDL_Event& event);
    // The window the playfield fills, its size in window units (as
    // SDL_GetWindowSize gives it) and the world's size it shows.
    void SetPlayfield(Uint32 windowId, int width, int height, int32_t worldWidth, int32_t worldHeight);
    // Where a pointer watch is kept, its motion (TPointerMotion) is taken and
    // SDL's own mouse motion is not.
    void SetWatched(bool watched) { watched_ = watched; }
    void Update() override;
    // SDL stamps an event when it reads it from the display, not when it
    // happened: what a slow frame let pile up is read at once. So the events
    // taken in since the last call are spread evenly over the time between
    // the two calls (on the tick clock), as a steadily moving mouse sends
    // them, and queued for the ticks of their times.
    void Stamp(int64_t now);
    // While the window is not in front the devices are not ours: nothing is
    // queued and every key counts as let go.
    void SetFocused(bool focused);
    // The world does not see the key until it is let go: it was part of an
    // adult's chord, not a child's press.
    void HideUntilReleased(SDL_Scancode code) { hidden_[static_cast<size_t>(code)] = true; }
    // How many fingers the system counts down on a touch device, -1 where
    // it does not know the device; SDL's count unless a test sets another.
    // Asked once the events read so far are taken, only where no watch
    // brings the system's own count (TTouchNews).
    using FingerCounter = int (*)(SDL_TouchID device);
    void CountFingersWith(FingerCounter count) { countFingers_ = count; }

private:
    void ReadLayout();
    void TakeKey(const SDL_KeyboardEvent& key, bool down);
    void TakeFinger(const SDL_TouchFingerEvent& finger, Uint32 type);
    void TakeTouchActions();
    void Move(int32_t dx, int32_t dy);
    void MoveTo(double x, double y);
    bool Elsewhere(Uint32 windowId) const { return windowId != 0 && playfield_ != 0 && windowId != playfield_; }

    std::vector<TInputEvent> unstamped_;
    int64_t lastStamp_ = 0;
    bool stamped_ = false;
    bool focused_ = true;
    bool layoutRead_ = false;
    bool watched_ = false;
    Uint32 playfield_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    PointerPlace place_;
    TouchButtons touch_;
    std::vector<TouchButtons::TAction> actions_;
    // The device of the finger that holds the left button.
    SDL_TouchID touchDevice_ = 0;
    // A watch tells the system's own count of the fingers.
    bool fingersCounted_ = false;
    FingerCounter countFingers_ = nullptr;
    // The reported code of each SDL scancode, 0 for none.
    std::array<uint8_t, SDL_NUM_SCANCODES> codes_{};
    std::array<bool, SDL_NUM_SCANCODES> hidden_{};
};

// The set-1 scan code of an SDL scancode, or 0 where it has none.
int ScanCodeOf(SDL_Scancode code);
