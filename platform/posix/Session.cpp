#include "platform/Session.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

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

SDL_Rect WindowPlace(SDL_Window* window) {
    SDL_Rect place{};
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return place;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    Window child = 0;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) &&
        XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &place.x, &place.y, &child)) {
        place.w = attributes.width;
        place.h = attributes.height;
    }
    return place;
}

bool EndsProgram(const SDL_KeyboardEvent& key) {
    return key.type == SDL_KEYDOWN && key.keysym.scancode == SDL_SCANCODE_F4 && (key.keysym.mod & KMOD_ALT);
}

// The window manager puts a box over the window it belongs to the screen of.
void StepAsideForBox(SDL_Window*, bool) {}

bool IsWaylandWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND;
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

void KeyMap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void KeyEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void KeyLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t, uint32_t) {
    auto* watch = static_cast<SeatWatch*>(data);
    watch->lastKeySerial = serial;
    watch->keyPressed = true;
}
void KeyModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
const wl_keyboard_listener KeyboardListener = {KeyMap, KeyEnter, KeyLeave, Key, KeyModifiers, nullptr};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* watch = static_cast<SeatWatch*>(data);
    if (!watch->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        watch->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    if (watch->seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    watch->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(watch->seat, &SeatListener, watch);
}

void TokenDone(void* data, xdg_activation_token_v1*, const char* token) { *static_cast<std::string*>(data) = token; }
const xdg_activation_token_v1_listener TokenListener = {TokenDone};

wl_surface* SurfaceOf(SDL_Window* window, wl_display** display) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    *display = info.info.wl.display;
    return info.info.wl.surface;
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
    const bool hasKeyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &KeyboardListener, this);
    } else if (!hasKeyboard && keyboard) {
        wl_keyboard_destroy(keyboard);
        keyboard = nullptr;
        keyPressed = false;
    }
    const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (pointer && !pointer_) pointerArrived_ = true;
    keyboard_ = hasKeyboard;
    pointer_ = pointer;
}

bool SeatWatch::HandFocus(SDL_Window* from, SDL_Window* to) {
    wl_display* display = nullptr;
    wl_surface* fromSurface = SurfaceOf(from, &display);
    wl_surface* toSurface = SurfaceOf(to, &display);
    if (!fromSurface || !toSurface || !activation || !seat || !keyPressed) return false;
    // The token comes back on a queue of its own: SDL's events wait on theirs.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(activation));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(wrapped);
    std::string token;
    xdg_activation_token_v1_add_listener(request, &TokenListener, &token);
    xdg_activation_token_v1_set_serial(request, lastKeySerial, seat);
    xdg_activation_token_v1_set_surface(request, fromSurface);
    xdg_activation_token_v1_commit(request);
    while (token.empty() && wl_display_roundtrip_queue(display, queue) >= 0) {}
    xdg_activation_token_v1_destroy(request);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    if (token.empty()) return false;
    xdg_activation_v1_activate(activation, token.c_str(), toSurface);
    wl_display_flush(display);
    return true;
}

bool SeatWatch::TakePointerArrived() {
    const bool was = pointerArrived_;
    pointerArrived_ = false;
    return was;
}

Uint32 PlayWindowFlags() { return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS; }
SDL_GLprofile ContextProfile() { return SDL_GL_CONTEXT_PROFILE_COMPATIBILITY; }
