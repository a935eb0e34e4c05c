// In relative mode SDL reads XInput2's raw motion and takes every device's
// values for movement: an absolute device's positions become motion in its
// own units and the wrong way round, and XTest's absolute moves (a remote
// desktop's, a test's) are taken for a jump by the position's size. A warp
// of the pointer (`xdotool mousemove`) gives no raw motion at all.
//
// SDL hands each XInput2 event to its event watchers as a SYSWMEVENT right
// after the motion it made of it, while pumping, on this thread. So this
// watch sees SDL's motion, then the raw event it came from (which device,
// which values), then the pointer's event in the window (where it is now):
// a mouse's motion is passed on as SDL's counts; an absolute device's, a
// warp's and XTest's absolute moves as the pointer's place in the window.
// A motion is decided before any later event reaches the queue, so none
// passes a button.
#include "platform/posix/PointerWatchX11.h"

#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "core/Numeric.h"

namespace {
struct TDevice {
    bool Absolute = false;
    // XTest's pointer: its raw values are counts for a relative move and
    // the position itself for an absolute one.
    bool Test = false;
};

// Summed wide: SDL's counts may each be near 32 bits' limit.
struct TCounts {
    int64_t X = 0, Y = 0;
};

struct TRaw {
    bool Seen = false;
    Time When = 0;
    int Source = 0;
    double X = 0, Y = 0;
};

class X11PointerWatch : public PointerWatch {
public:
    X11PointerWatch(Display* display, int opcode) : display_(display), opcode_(opcode) {}

    void Start(SDL_Window* window) {
        Follow(window);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(Watch, this);
    }

    void Follow(SDL_Window* window) override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        xwindow_ = SDL_GetWindowWMInfo(window, &info) ? info.info.x11.window : 0;
        originX_.reset();
        originY_.reset();
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (xwindow_ && XQueryPointer(display_, xwindow_, &root, &child, &rootX, &rootY, &x, &y, &mask))
            rootX_ = rootX, rootY_ = rootY;
    }

    // SDL's relative mode holds the pointer in the window and hides it; its
    // raw motion still comes.
    void Hold(bool inFront) override { SDL_SetRelativeMouseMode(inFront ? SDL_TRUE : SDL_FALSE); }

private:
    static int SDLCALL Watch(void* self, SDL_Event* event) {
        static_cast<X11PointerWatch*>(self)->See(*event);
        return 1;
    }

    // Only input is held to its order: SDL's mark at the end of each read
    // (a raw event and the pointer's event may come in two reads), its
    // window events and the toy's own come between them freely.
    void See(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                // SDL's motion of the XTest raw event waiting for its
                // pointer's event, should it come after the raw event.
                if (deciding_ && decided_.X == 0 && decided_.Y == 0 && e.motion.xrel == TruncInt(raw_.X) &&
                    e.motion.yrel == TruncInt(raw_.Y)) {
                    decided_ = {e.motion.xrel, e.motion.yrel};
                    return;
                }
                Settle();
                Pass(unclaimed_);
                unclaimed_.X += e.motion.xrel;
                unclaimed_.Y += e.motion.yrel;
                return;
            case SDL_POLLSENTINEL:
                Pass(unclaimed_);
                return;
            case SDL_SYSWMEVENT: {
                if (!e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
                const XEvent& x = e.syswm.msg->msg.x11.event;
                if (x.type == GenericEvent && x.xcookie.extension == opcode_ && x.xcookie.data)
                    SeeInput(x.xcookie.evtype, x.xcookie.data);
                return;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Settle();
                Pass(unclaimed_);
                return;
            default:
                return;
        }
    }

    void SeeInput(int type, void* data) {
        switch (type) {
            case XI_RawMotion: SeeRaw(*static_cast<const XIRawEvent*>(data)); break;
            case XI_Motion: SeeMotion(*static_cast<const XIDeviceEvent*>(data)); break;
            case XI_HierarchyChanged:
            case XI_DeviceChanged:
                devices_.clear();
                Settle();
                break;
            default: Settle(); break;
        }
    }

    void SeeRaw(const XIRawEvent& raw) {
        TRaw r{true, raw.time, raw.sourceid, 0, 0};
        const double* value = raw.raw_values;
        for (int i = 0; i < raw.valuators.mask_len * 8 && i < 2; ++i)
            if (XIMaskIsSet(raw.valuators.mask, i)) (i == 0 ? r.X : r.Y) = *value++;
        // The server sends a raw event once for the root window and again
        // for the grab; SDL drops the second as well.
        if (raw_.Seen && r.When == raw_.When && r.Source == raw_.Source && r.X == raw_.X && r.Y == raw_.Y) return;
        Settle();
        raw_ = r;
        const TDevice device = DeviceOf(raw.sourceid);
        if ((raw.flags & XIPointerEmulated) || device.Absolute) {
            // Its place comes with the pointer's event.
            unclaimed_ = {};
        } else if (device.Test) {
            deciding_ = true;
            decided_ = unclaimed_;
            unclaimed_ = {};
        } else {
            Pass(unclaimed_);
        }
    }

    void SeeMotion(const XIDeviceEvent& motion) {
        const bool ofRaw = raw_.Seen && motion.time == raw_.When && motion.sourceid == raw_.Source;
        rootX_ = motion.root_x;
        rootY_ = motion.root_y;
        // A finger's own events carry it.
        if (motion.flags & XIPointerEmulated) return;
        if (ofRaw && deciding_) {
            deciding_ = false;
            // A relative move names only the axes it moves along; an
            // absolute one names both.
            const bool bothAxes = motion.valuators.mask_len > 0 && XIMaskIsSet(motion.valuators.mask, 0) &&
                                  XIMaskIsSet(motion.valuators.mask, 1);
            if (!bothAxes || !PlacedAt(motion.root, motion.root_x, motion.root_y)) {
                Pass(decided_);
                return;
            }
            decided_ = {};
        } else if (ofRaw && !DeviceOf(motion.sourceid).Absolute) {
            return;
        }
        Settle();
        // Over another window (another monitor's cover) it points at nothing.
        if (motion.event != xwindow_) return;
        originX_ = motion.root_x - motion.event_x;
        originY_ = motion.root_y - motion.event_y;
        PushPointerMotion({TPointerMotion::Position, motion.event_x, motion.event_y});
    }

    // Whether the pointer at (x, y) of the root window is where the server
    // puts it for XTest's absolute move to the raw event's values: there,
    // or at the screen's edge for values beyond it. A relative move along
    // both axes from the screen's top-left corner ends there too, and is
    // taken for an absolute one: remote desktops send absolute moves, and
    // of the relative ones only those from that one point are mistaken.
    bool PlacedAt(Window root, double x, double y) {
        int width = 0, height = 0;
        // The screen's size is asked for only for values beyond it.
        if (raw_.X > x + 0.5 || raw_.Y > y + 0.5) {
            Window r = 0;
            int rx = 0, ry = 0;
            unsigned w = 0, h = 0, border = 0, depth = 0;
            if (!XGetGeometry(display_, root, &r, &rx, &ry, &w, &h, &border, &depth)) return false;
            width = int(w), height = int(h);
        }
        const auto placed = [](double value, double at, int size) {
            if (std::fabs(at - value) < 0.5) return true;
            if (value < 0) return std::fabs(at) < 0.5;
            return value > at && std::fabs(at - (size - 1)) < 0.5;
        };
        return placed(raw_.X, x, width) && placed(raw_.Y, y, height);
    }

    // An XTest raw event whose pointer's event has not come before other
    // input: a relative move is a mouse's motion; an absolute one to where
    // the pointer already was puts the toy's pointer there.
    void Settle() {
        if (!deciding_) return;
        deciding_ = false;
        if (!PlacedAt(DefaultRootWindow(display_), rootX_, rootY_)) {
            Pass(decided_);
            return;
        }
        decided_ = {};
        if (originX_) PushPointerMotion({TPointerMotion::Position, rootX_ - *originX_, rootY_ - *originY_});
    }

    void Pass(TCounts& counts) {
        if (counts.X != 0 || counts.Y != 0) PushPointerMotion({TPointerMotion::Counts, double(counts.X), double(counts.Y)});
        counts = {};
    }

    TDevice DeviceOf(int id) {
        if (const auto found = devices_.find(id); found != devices_.end()) return found->second;
        TDevice device;
        int count = 0;
        if (XIDeviceInfo* info = XIQueryDevice(display_, id, &count)) {
            if (count > 0) {
                device.Test = std::strstr(info[0].name, "XTEST") != nullptr;
                for (int c = 0; c < info[0].num_classes; ++c) {
                    if (info[0].classes[c]->type != XIValuatorClass) continue;
                    const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(info[0].classes[c]);
                    if (v->number < 2 && v->mode == XIModeAbsolute) device.Absolute = true;
                }
            }
            XIFreeDeviceInfo(info);
        }
        devices_[id] = device;
        return device;
    }

    Display* display_;
    int opcode_;
    Window xwindow_ = 0;
    std::map<int, TDevice> devices_;
    // SDL's motion waits for the raw event it was made of; where none comes
    // (a server without XInput2, where SDL warps the pointer itself) it is
    // passed on as it is by the end of the read.
    TCounts unclaimed_;
    TRaw raw_;
    // An XTest raw event waits for the pointer's event to tell a relative
    // move from an absolute one, with SDL's motion made of it.
    bool deciding_ = false;
    TCounts decided_;
    double rootX_ = 0, rootY_ = 0;
    // Where the window's corner was on the root window at its last event.
    std::optional<double> originX_, originY_;
};
}  // namespace

std::unique_ptr<PointerWatch> WatchX11Pointer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    // SDL has asked for XInput2 already; asking again for another version
    // would be refused.
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return nullptr;
    auto watch = std::make_unique<X11PointerWatch>(display, opcode);
    watch->Start(window);
    return watch;
}
