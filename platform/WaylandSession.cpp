#include "platform/WaylandSession.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

void PrepareVideo() {
    // SDL names the window after the executable otherwise.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId, 0);
    setenv("SDL_VIDEO_X11_WMCLASS", AppId, 0);
    // Where there is a Wayland display the toy is its client: under XWayland
    // the compositor's shortcuts pass an X grab by. X11 stays the way to an
    // X display; Wayland is not tried without one, where its library would
    // only complain about a session that is not there. A driver the user
    // names in SDL_VIDEODRIVER still wins over this hint.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    // In full screen with the keyboard held, SDL would minimize the window on
    // Alt+Tab: a child would leave the toy.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
}

void AllowXWaylandKeyboardGrab(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    // Older XWayland servers have no extension of their own to tell them by;
    // an X client of a Wayland session has WAYLAND_DISPLAY set.
    int opcode = 0, event = 0, error = 0;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) && !(wayland && *wayland)) return;
    // Sent as a window manager's requests are; the window is mapped by now,
    // so the compositor knows it when the message arrives.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = info.info.x11.window;
    message.xclient.message_type = XInternAtom(display, "_XWAYLAND_MAY_GRAB_KEYBOARD", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &message);
    XFlush(display);
}

bool DisplayLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
           wl_display_get_error(info.info.wl.display) != 0;
}

namespace {
void SeatCapabilities(void* data, wl_seat*, uint32_t caps) { static_cast<SeatWatch*>(data)->Capabilities(caps); }
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {SeatCapabilities, SeatName};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* watch = static_cast<SeatWatch*>(data);
    if (watch->seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    watch->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(watch->seat, &SeatListener, watch);
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener = {Global, GlobalRemove};
}

void SeatWatch::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    // On SDL's default queue: SDL dispatches it as it reads its own events.
    wl_registry* registry = wl_display_get_registry(info.info.wl.display);
    wl_registry_add_listener(registry, &RegistryListener, this);
    wl_display_flush(info.info.wl.display);
}

void SeatWatch::Capabilities(uint32_t caps) {
    const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (pointer && !pointer_) pointerArrived_ = true;
    keyboard_ = keyboard;
    pointer_ = pointer;
}

bool SeatWatch::TakePointerArrived() {
    const bool was = pointerArrived_;
    pointerArrived_ = false;
    return was;
}
