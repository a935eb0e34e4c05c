#pragma once
// The pointer's motion where SDL's own can't be trusted. In relative mode SDL
// turns an absolute device's positions into wrong relative motion (X11's raw
// events), or never sees them (a locked Wayland pointer). Where a watch is
// kept, it tells a mouse's counts from a position and pushes each motion
// into SDL's queue, in its place among the buttons, as a TPointerMotion;
// SDL's own motion events are then not used. Fingers are SDL's everywhere,
// but for what SDL drops of them (TTouchNews).
#include <SDL.h>

#include <cstdint>
#include <memory>

struct TPointerMotion {
    enum Kind : uint8_t { Counts, Position };
    Kind What;
    // Counts: a mouse's movement, Y positive toward the user. Position: a
    // point in the window's coordinates (SDL_GetWindowSize's units).
    double X, Y;
};

// Pushes a motion into SDL's queue; PointerMotionOf reads it back out of
// the event, false for any other event.
void PushPointerMotion(const TPointerMotion& motion);
bool PointerMotionOf(const SDL_Event& event, TPointerMotion& motion);

// What the system says of the fingers where SDL does not pass it on: it
// took them all back for a gesture of its own, or how many it counts down
// once a touch frame ends. Pushed into SDL's queue, in its place among
// SDL's finger events.
struct TTouchNews {
    enum Kind : uint8_t { Cancelled, Count };
    Kind What;
    int Fingers;  // Count's
};
void PushTouchNews(const TTouchNews& news);
bool TouchNewsOf(const SDL_Event& event, TTouchNews& news);

class PointerWatch {
public:
    virtual ~PointerWatch() = default;
    // The window the playfield is drawn in; a fresh window replaces it.
    virtual void Follow(SDL_Window* window) = 0;
    // While the toy is in front the pointer is held to the window (true),
    // else let go. The watch holds it its own way, or by SDL's relative
    // mode where that serves.
    virtual void Hold(bool inFront) = 0;
};

// Null where SDL's own motion serves as it is: the caller then holds the
// pointer with SDL's relative mode.
std::unique_ptr<PointerWatch> WatchPointer(SDL_Window* window);
