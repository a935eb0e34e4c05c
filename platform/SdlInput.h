#pragma once
// The input source over SDL events: mouse events are queued as they arrive
// and drained by the tick's update; the keyboard is read as a state of 256
// keys numbered by PC set-1 scan codes, each key under the code of the
// character it types on the user's layout (core/KeyTable.h), plus the
// presses seen since the last update.
#include <SDL.h>

#include <array>
#include <vector>

#include "core/InputSource.h"
#include "core/KeyTable.h"

class SdlInput : public InputSource {
public:
    // Queues the mouse events and key presses of the next update; a change
    // of keyboard layout is taken up at the next update.
    void HandleEvent(const SDL_Event& event);
    // While the window is not in front the devices are not ours: a tick then
    // reports no motion and no key going down.
    void SetFocused(bool focused) { focused_ = focused; }
    // The world does not see the key until it is let go: it was part of an
    // adult's chord, not a child's press.
    void HideUntilReleased(SDL_Scancode code) { hidden_[static_cast<size_t>(code)] = true; }
    void Update() override;

private:
    void ReadLayout();

    std::vector<SDL_Event> queue_;
    bool focused_ = true;
    bool layoutRead_ = false;
    // The reported code of each SDL scancode, 0 for none.
    std::array<uint8_t, SDL_NUM_SCANCODES> codes_{};
    std::array<bool, SDL_NUM_SCANCODES> hidden_{};
};

// The set-1 scan code of an SDL scancode, or 0 where it has none.
int ScanCodeOf(SDL_Scancode code);
