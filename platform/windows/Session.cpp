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

namespace {
// When the last Alt was let go, by SDL's clock.
Uint32 AltReleasedAt = 0;
bool AltReleased = false;
}  // namespace

// With the keyboard held, SDL's hook takes Alt as it comes, while F4 waits
// in the window's queue behind the frame being drawn: a quick Alt+F4 then
// reaches the program as Alt down, Alt up, F4 down, in one turn of the
// queue. An F4 that comes within a few milliseconds of Alt's release was
// pressed with it.
bool EndsProgram(const SDL_KeyboardEvent& key) {
    const bool alt = key.keysym.scancode == SDL_SCANCODE_LALT || key.keysym.scancode == SDL_SCANCODE_RALT;
    if (alt && key.type == SDL_KEYUP) {
        AltReleased = true;
        AltReleasedAt = key.timestamp;
    }
    if (key.type != SDL_KEYDOWN || key.keysym.scancode != SDL_SCANCODE_F4) return false;
    return (key.keysym.mod & KMOD_ALT) || (AltReleased && key.timestamp - AltReleasedAt <= 30);
}

// Windows keeps a full-screen window over a box that has no parent, and Wine
// leaves such a box unpainted: the window is hidden while the box is up.
void StepAsideForBox(SDL_Window* window, bool aside) {
    if (!window) return;
    if (aside)
        SDL_HideWindow(window);
    else
        SDL_ShowWindow(window);
}

void AllowXWaylandKeyboardGrab(SDL_Window*) {}
SDL_Rect WindowPlace(SDL_Window* window) {
    SDL_Rect place{};
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    return place;
}

bool IsWaylandWindow(SDL_Window*) { return false; }
bool DisplayLost(SDL_Window*) { return false; }

void SeatWatch::Watch(SDL_Window*) {}
void SeatWatch::Capabilities(uint32_t) {}
bool SeatWatch::HandFocus(SDL_Window*, SDL_Window*) { return false; }
bool SeatWatch::TakePointerArrived() { return false; }

Uint32 PlayWindowFlags() { return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS; }
SDL_GLprofile ContextProfile() { return SDL_GL_CONTEXT_PROFILE_COMPATIBILITY; }
