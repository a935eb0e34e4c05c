// The page as the toy's session: one canvas, sized by the page, which goes
// full screen and takes the keys and the pointer itself (in the tap that
// starts the toy). No compositor keeps answers about the keys, no seat comes
// and goes, and nothing ends the toy but closing the page.
#include "platform/Session.h"

// SDL takes the keys on the whole window, wherever the page's focus is.
void PrepareVideo() {}

Uint32 PlayWindowFlags() {
    // The canvas the page stretches over the whole screen, in real pixels.
    return SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
}

// The browser takes Alt+F4 for itself, if at all: closing the page ends the toy.
bool EndsProgram(const SDL_KeyboardEvent&) { return false; }

void StepAsideForBox(SDL_Window*, bool) {}
void AllowXWaylandKeyboardGrab(SDL_Window*) {}
SDL_Rect WindowPlace(SDL_Window* window) {
    SDL_Rect place{};
    SDL_GetWindowSize(window, &place.w, &place.h);
    return place;
}

bool IsWaylandWindow(SDL_Window*) { return false; }
bool DisplayLost(SDL_Window*) { return false; }

void SeatWatch::Watch(SDL_Window*) {}
void SeatWatch::Capabilities(uint32_t) { pointer_ = pointerArrived_ = false; }
bool SeatWatch::HandFocus(SDL_Window*, SDL_Window*) { return false; }
bool SeatWatch::TakePointerArrived() { return pointer_ && pointerArrived_; }
SDL_GLprofile ContextProfile() { return SDL_GL_CONTEXT_PROFILE_ES; }
