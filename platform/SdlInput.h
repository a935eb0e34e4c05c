#pragma once
// The input source over SDL events: mouse and key events are stamped and
// queued as they arrive, and each tick takes those of its span; keys are
// numbered by PC set-1 scan codes, each under the code of the character it
// types on the user's layout (core/KeyTable.h).
#include <SDL.h>

#include <array>
#include <vector>

#include "core/InputSource.h"
#include "core/KeyTable.h"

class SdlInput : public InputSource {
public:
    // Takes the mouse events and key presses and releases in; they are
    // queued for the ticks by Stamp. A change of keyboard layout is taken up
    // at the next key.
    void HandleEvent(const SDL_Event& event);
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

private:
    void ReadLayout();
    void TakeKey(const SDL_KeyboardEvent& key, bool down);

    std::vector<TInputEvent> unstamped_;
    int64_t lastStamp_ = 0;
    bool stamped_ = false;
    bool focused_ = true;
    bool layoutRead_ = false;
    // The reported code of each SDL scancode, 0 for none.
    std::array<uint8_t, SDL_NUM_SCANCODES> codes_{};
    std::array<bool, SDL_NUM_SCANCODES> hidden_{};
};

// The set-1 scan code of an SDL scancode, or 0 where it has none.
int ScanCodeOf(SDL_Scancode code);
