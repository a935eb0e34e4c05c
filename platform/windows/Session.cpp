// The desktop session on Windows: SDL's own window is all there is. No
// compositor keeps answers about the keys and no seat comes and goes beside
// SDL, so those parts of the session are quiet here.
#include "platform/Session.h"

void PrepareVideo() {
    // In full screen with the keyboard held, SDL would minimize the window on
    // Alt+Tab: a child would leave the toy.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    // Real pixels on a scaled screen (a laptop at 150%): Windows would
    // otherwise stretch a smaller window, blurring the field.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Alt+F4 ends the toy through the close SDL reports, as on Linux.
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "0");
}

void AllowXWaylandKeyboardGrab(SDL_Window*) {}
bool IsWaylandWindow(SDL_Window*) { return false; }
bool DisplayLost(SDL_Window*) { return false; }

void SeatWatch::Watch(SDL_Window*) {}
void SeatWatch::Capabilities(uint32_t) {}
bool SeatWatch::HandFocus(SDL_Window*, SDL_Window*) { return false; }
bool SeatWatch::TakePointerArrived() { return false; }
