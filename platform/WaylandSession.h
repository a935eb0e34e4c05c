#pragma once
// What the toy needs from the desktop session beyond SDL: the name the
// desktop knows it by, the keyboard lock-down under XWayland, and the
// Wayland seat's devices, which come and go.
#include <SDL.h>

#include <cstdint>

struct wl_seat;

// The installed desktop entry's name; a desktop remembers what a parent
// allowed the toy (inhibiting its shortcuts) under this name.
inline constexpr const char* AppId = "org.migotek.Migotek";

// Before video starts: the window's Wayland app id and X11 class, unless the
// user set them, and the order of the video drivers.
void PrepareVideo();

// On an X11 window of an XWayland server, tells the compositor that the
// window may grab the keyboard; GNOME ignores the grab otherwise. Sent
// before the grab is asked for.
void AllowXWaylandKeyboardGrab(SDL_Window* window);

// Whether SDL's quit came from a Wayland display that went away: SDL ends
// the connection's troubles with a quit, as a window manager's close.
bool DisplayLost(SDL_Window* window);

// Follows the Wayland seat's keyboard and pointer beside SDL, on SDL's own
// connection; its events are handled while SDL reads its events. On other
// drivers it reports a keyboard and nothing else.
class SeatWatch {
public:
    void Watch(SDL_Window* window);
    bool HasKeyboard() const { return keyboard_; }
    // True once after a pointer appeared: relative mode set up without one
    // fell back to warping, which cannot work on Wayland.
    bool TakePointerArrived();

    // The seat's listener's report.
    void Capabilities(uint32_t caps);
    // The first seat the registry announces; SDL too uses one seat.
    struct wl_seat* seat = nullptr;

private:
    bool keyboard_ = true;
    bool pointer_ = false;
    bool pointerArrived_ = false;
};
