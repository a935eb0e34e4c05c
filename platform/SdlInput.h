#pragma once
// The input source over SDL events: mouse events are queued as they arrive
// and drained by the tick's update; the keyboard is read as a state of 256
// keys numbered by PC set-1 scan codes.
#include <SDL.h>

#include <vector>

#include "shell/InputSource.h"

class SdlInput : public InputSource {
public:
    // Queues the mouse events of the next update.
    void HandleEvent(const SDL_Event& event);
    // While the window is not in front the devices are not ours: a tick then
    // reports no motion and no key going down.
    void SetFocused(bool focused) { focused_ = focused; }
    void Update() override;

private:
    std::vector<SDL_Event> queue_;
    bool focused_ = true;
};

// The set-1 scan code of an SDL scancode, or 0 where it has none.
int ScanCodeOf(SDL_Scancode code);
