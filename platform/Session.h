#pragma once
// What the toy needs from the desktop session beyond SDL: the name the
// desktop knows it by, the keyboard lock-down under XWayland, and the
// Wayland seat's devices, which come and go.
#include <SDL.h>

#include <cstdint>

struct wl_seat;
struct wl_keyboard;
struct xdg_activation_v1;

// The installed desktop entry's name; a desktop remembers what a parent
// allowed the toy (inhibiting its shortcuts) under this name.
inline constexpr const char* AppId = "org.migotek.Migotek";

// Before video starts: the window's Wayland app id and X11 class, unless the
// user set them, and the order of the video drivers.
void PrepareVideo();

// What the playfield's window is made as: full screen, without a border.
Uint32 PlayWindowFlags();

// The OpenGL profile the context is asked for: the compatibility one on a
// desktop, OpenGL ES (WebGL) in a page.
SDL_GLprofile ContextProfile();

// On an X11 window of an XWayland server, tells the compositor that the
// window may grab the keyboard; GNOME ignores the grab otherwise. Sent
// before the grab is asked for.
void AllowXWaylandKeyboardGrab(SDL_Window* window);

// Whether a key event ends the program: Alt+F4. Every key event passes
// here, so that a system that reorders the chord's events can tell it.
bool EndsProgram(const SDL_KeyboardEvent& key);

// While a message box is up (aside true), and after (false): where the
// full-screen window would hide the box, it steps aside. The window may be null.
void StepAsideForBox(SDL_Window* window, bool aside);

// Where the window is on the desktop, as its window system tells it: SDL
// keeps a full-screen X11 window where it was made full screen, even after
// the window manager has put it on another monitor.
SDL_Rect WindowPlace(SDL_Window* window);

// Whether the window is a Wayland client's: only there does a desktop keep
// an answer about the keys (XWayland's grab asks nothing).
bool IsWaylandWindow(SDL_Window* window);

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

    // Asks the compositor to give the focus from the window in front to a
    // fresh one of the toy, with the serial of the last key the window in
    // front had: a compositor that keeps a program from taking the focus
    // with a new window lets it be handed over so. False where it cannot be
    // asked (not Wayland, no such protocol, no key yet).
    bool HandFocus(SDL_Window* from, SDL_Window* to);

    // The seat's listener's report.
    void Capabilities(uint32_t caps);
    // The first seat the registry announces; SDL too uses one seat.
    struct wl_seat* seat = nullptr;
    struct xdg_activation_v1* activation = nullptr;
    // A keyboard of the toy's own beside SDL's, only for its serials.
    struct wl_keyboard* keyboard = nullptr;
    uint32_t lastKeySerial = 0;
    bool keyPressed = false;

private:
    bool keyboard_ = true;
    bool pointer_ = false;
    bool pointerArrived_ = false;
};
