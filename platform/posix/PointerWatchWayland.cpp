#include "platform/posix/PointerWatchWayland.h"

#include "platform/posix/PointerFrames.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include "pointer-constraints-unstable-v1-client-protocol.h"
#include "relative-pointer-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <vector>

// SDL's relative mode would lock the pointer, and a locked pointer gives no
// positions: an absolute device's motion is then lost, or comes as made-up
// relative motion. So the pointer is only confined to the window, and a
// wl_pointer and a relative pointer of the toy's own, on SDL's connection
// and queue, tell a mouse from a pointer that points. SDL must then neither
// lock nor confine the pointer itself: a second constraint on the surface
// is a protocol error that ends the connection.
namespace {
class WaylandWatch;

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener = {Global, GlobalRemove};

void SeatCapabilities(void* data, wl_seat*, uint32_t caps);
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SeatListener = {SeatCapabilities, SeatName};

void Enter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
void Leave(void* data, wl_pointer*, uint32_t, wl_surface*);
void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
void Button(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void Frame(void* data, wl_pointer*);
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener PointerListener = {Enter, Leave, Motion, Button, Axis, Frame, AxisSource, AxisStop,
                                             AxisDiscrete, nullptr};

void RelativeMotion(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx, wl_fixed_t dy,
                    wl_fixed_t dxUnaccel, wl_fixed_t dyUnaccel);
const zwp_relative_pointer_v1_listener RelativeListener = {RelativeMotion};

// SDL 2.26 drops the touch's cancel: the fingers then stay down for it for
// good. A touch of the toy's own hears the compositor's account.
void TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t id, wl_fixed_t, wl_fixed_t);
void TouchUp(void* data, wl_touch*, uint32_t, uint32_t, int32_t id);
void TouchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchFrame(void* data, wl_touch*);
void TouchCancel(void* data, wl_touch*);
const wl_touch_listener TouchListener = {TouchDown, TouchUp, TouchMotion, TouchFrame, TouchCancel, nullptr, nullptr};

// Nothing changes with them: they are heard, so that a protocol log shows them.
void Confined(void*, zwp_confined_pointer_v1*) {}
void Unconfined(void*, zwp_confined_pointer_v1*) {}
const zwp_confined_pointer_v1_listener ConfinedListener = {Confined, Unconfined};

// Frames came with version 5: before it, each event stands alone.
constexpr uint32_t SeatVersion = 5;
class WaylandWatch : public PointerWatch {
public:
    explicit WaylandWatch(wl_display* display) : display_(display) {
        // On SDL's default queue: SDL dispatches it as it reads its own events.
        wl_registry* registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &RegistryListener, this);
        wl_display_flush(display);
    }

    void Follow(SDL_Window* window) override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
        if (info.info.wl.surface == surface_) return;
        Unconfine();
        surface_ = info.info.wl.surface;
        onSurface_ = false;
        Confine();
    }

    void Hold(bool inFront) override {
        hold_ = inFront;
        if (inFront)
            Confine();
        else
            Unconfine();
    }

    void TakeGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        if (std::strncmp(interface, "zwlr_", 5) == 0) wlroots_ = true;
        frames_.SetCompositor(relative_ != nullptr, wlroots_);
        if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
            // The first seat, as SDL's.
            seatVersion_ = std::min(version, SeatVersion);
            seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, seatVersion_));
            wl_seat_add_listener(seat_, &SeatListener, this);
        } else if (!relative_ && std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
            relative_ = static_cast<zwp_relative_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
            frames_.SetCompositor(true, wlroots_);
            TakePointer(pointer_ != nullptr);
        } else if (!constraints_ && std::strcmp(interface, zwp_pointer_constraints_v1_interface.name) == 0) {
            constraints_ = static_cast<zwp_pointer_constraints_v1*>(
                wl_registry_bind(registry, name, &zwp_pointer_constraints_v1_interface, 1));
            Confine();
        }
    }

    // The seat's touch comes and goes with its devices: fingers on one that
    // went are lifted.
    void TakeTouch(bool present) {
        if (present && !touch_) {
            touch_ = wl_seat_get_touch(seat_);
            wl_touch_add_listener(touch_, &TouchListener, this);
        } else if (!present && touch_) {
            if (wl_touch_get_version(touch_) >= WL_TOUCH_RELEASE_SINCE_VERSION)
                wl_touch_release(touch_);
            else
                wl_touch_destroy(touch_);
            touch_ = nullptr;
            TouchCancelled();
        }
    }
    void FingerDown(int32_t id) {
        if (std::find(fingers_.begin(), fingers_.end(), id) == fingers_.end()) fingers_.push_back(id);
    }
    void FingerUp(int32_t id) { fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), id), fingers_.end()); }
    // Told once a frame ends, and only when it changed: a moving finger
    // changes nothing.
    void TouchFrameEnded() {
        if (static_cast<int>(fingers_.size()) == toldFingers_) return;
        toldFingers_ = static_cast<int>(fingers_.size());
        PushTouchNews({TTouchNews::Count, toldFingers_});
    }
    void TouchCancelled() {
        fingers_.clear();
        toldFingers_ = 0;
        PushTouchNews({TTouchNews::Cancelled, 0});
    }

    // The seat's pointer comes and goes with its devices.
    void TakePointer(bool present) {
        if (!present) {
            Unconfine();
            if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
            if (pointer_) ReleasePointer();
            relativePointer_ = nullptr;
            pointer_ = nullptr;
            onSurface_ = false;
            frames_.Leave();
            return;
        }
        if (!pointer_) {
            pointer_ = wl_seat_get_pointer(seat_);
            wl_pointer_add_listener(pointer_, &PointerListener, this);
        }
        if (relative_ && !relativePointer_) {
            relativePointer_ = zwp_relative_pointer_manager_v1_get_relative_pointer(relative_, pointer_);
            zwp_relative_pointer_v1_add_listener(relativePointer_, &RelativeListener, this);
        }
        Confine();
    }

    void Entered(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        onSurface_ = surface && surface == surface_;
        frames_.Enter(x, y);
    }
    void Left() {
        onSurface_ = false;
        frames_.Leave();
    }
    void Moved(wl_fixed_t x, wl_fixed_t y) {
        if (!onSurface_) return;
        // Without frames a motion can't be matched with its relative part:
        // then only the relative motion is taken.
        if (seatVersion_ < 5 && relative_) {
            frames_.Enter(x, y);
            return;
        }
        frames_.Motion(x, y);
        if (seatVersion_ < 5) EndFrame();
    }
    void MovedRelatively(wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t dxUnaccel, wl_fixed_t dyUnaccel) {
        frames_.Relative(dx, dy, dxUnaccel, dyUnaccel);
        if (seatVersion_ < 5) EndFrame();
    }
    void EndFrame() {
        const PointerFrames::TMotion m = frames_.End();
        if (m.What == PointerFrames::TMotion::Counts) PushPointerMotion({TPointerMotion::Counts, m.X, m.Y});
        if (m.What == PointerFrames::TMotion::Position) PushPointerMotion({TPointerMotion::Position, m.X, m.Y});
    }

private:
    void ReleasePointer() {
        if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(pointer_);
        else
            wl_pointer_destroy(pointer_);
    }

    // Persistent: the compositor confines the pointer again whenever it
    // comes back to the window.
    void Confine() {
        if (!hold_ || confined_ || !constraints_ || !pointer_ || !surface_) return;
        confined_ = zwp_pointer_constraints_v1_confine_pointer(constraints_, surface_, pointer_, nullptr,
                                                               ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
        zwp_confined_pointer_v1_add_listener(confined_, &ConfinedListener, this);
        wl_display_flush(display_);
    }
    void Unconfine() {
        if (!confined_) return;
        zwp_confined_pointer_v1_destroy(confined_);
        confined_ = nullptr;
        wl_display_flush(display_);
    }

    wl_display* display_;
    wl_surface* surface_ = nullptr;
    wl_seat* seat_ = nullptr;
    uint32_t seatVersion_ = 0;
    wl_pointer* pointer_ = nullptr;
    zwp_relative_pointer_manager_v1* relative_ = nullptr;
    zwp_relative_pointer_v1* relativePointer_ = nullptr;
    zwp_pointer_constraints_v1* constraints_ = nullptr;
    zwp_confined_pointer_v1* confined_ = nullptr;
    wl_touch* touch_ = nullptr;
    // The fingers down by the compositor's account, and their number last told.
    std::vector<int32_t> fingers_;
    int toldFingers_ = 0;
    bool hold_ = false;
    bool onSurface_ = false;
    // A compositor of the wlroots family, told by its own protocols.
    bool wlroots_ = false;
    PointerFrames frames_;
};

WaylandWatch* Of(void* data) { return static_cast<WaylandWatch*>(data); }

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    Of(data)->TakeGlobal(registry, name, interface, version);
}
void SeatCapabilities(void* data, wl_seat*, uint32_t caps) {
    Of(data)->TakePointer((caps & WL_SEAT_CAPABILITY_POINTER) != 0);
    Of(data)->TakeTouch((caps & WL_SEAT_CAPABILITY_TOUCH) != 0);
}
void TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t id, wl_fixed_t, wl_fixed_t) {
    Of(data)->FingerDown(id);
}
void TouchUp(void* data, wl_touch*, uint32_t, uint32_t, int32_t id) { Of(data)->FingerUp(id); }
void TouchFrame(void* data, wl_touch*) { Of(data)->TouchFrameEnded(); }
void TouchCancel(void* data, wl_touch*) { Of(data)->TouchCancelled(); }
void Enter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    Of(data)->Entered(surface, x, y);
}
void Leave(void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data)->Left(); }
void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Of(data)->Moved(x, y);
}
void Frame(void* data, wl_pointer*) { Of(data)->EndFrame(); }
void RelativeMotion(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx, wl_fixed_t dy,
                    wl_fixed_t dxUnaccel, wl_fixed_t dyUnaccel) {
    Of(data)->MovedRelatively(dx, dy, dxUnaccel, dyUnaccel);
}
}  // namespace

// Kept for the program's life: SDL dispatches its listeners as long as the
// connection lasts.
std::unique_ptr<PointerWatch> WatchWaylandPointer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    // SDL would lock the pointer to stand in for a warp it can't make (it
    // warps when a full-screen window comes or goes): a second constraint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0", SDL_HINT_OVERRIDE);
    auto watch = std::make_unique<WaylandWatch>(info.info.wl.display);
    watch->Follow(window);
    return watch;
}
