// In relative mode SDL reads the mouse's raw input, and turns an absolute
// device's positions (a remote desktop's or a virtual machine's pointer, a
// tablet) into motion in pixels, which at 2 world units a count would carry
// the toy's cursor several times too far. This watch sees each raw input
// message before SDL does, and SDL's motion made of it as it is queued: a
// mouse's motion is passed on as SDL's own counts, an absolute device's as
// the place in the window it points at. Fingers (and pens that Windows
// gives as touch) come as SDL's touch events, as on Linux.
#include "platform/PointerWatch.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace {
class WindowsPointerWatch : public PointerWatch {
public:
    void Start(SDL_Window* window) {
        Follow(window);
        SDL_SetWindowsMessageHook(Hook, this);
        SDL_AddEventWatch(Watch, this);
    }

    void Follow(SDL_Window* window) override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        window_ = SDL_GetWindowWMInfo(window, &info) ? info.info.win.window : nullptr;
    }

    void Hold(bool inFront) override { SDL_SetRelativeMouseMode(inFront ? SDL_TRUE : SDL_FALSE); }

private:
    static void SDLCALL Hook(void* self, void*, unsigned int message, Uint64, Sint64 lParam) {
        static_cast<WindowsPointerWatch*>(self)->SeeMessage(message, lParam);
    }
    static int SDLCALL Watch(void* self, SDL_Event* event) {
        static_cast<WindowsPointerWatch*>(self)->See(*event);
        return 1;
    }

    // Every message SDL is about to handle: only a raw input of an absolute
    // device leaves a place for the motion SDL makes of it.
    void SeeMessage(unsigned int message, Sint64 lParam) {
        absolute_ = false;
        if (message != WM_INPUT || !window_) return;
        RAWINPUT input{};
        UINT size = sizeof input;
        const auto handle = reinterpret_cast<HRAWINPUT>(lParam);
        if (GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) == UINT(-1)) return;
        if (input.header.dwType != RIM_TYPEMOUSE) return;
        const RAWMOUSE& mouse = input.data.mouse;
        if (!(mouse.usFlags & MOUSE_MOVE_ABSOLUTE)) return;
        // 0 to 65535 over the primary monitor, or over all of them.
        const bool all = (mouse.usFlags & MOUSE_VIRTUAL_DESKTOP) != 0;
        const int left = all ? GetSystemMetrics(SM_XVIRTUALSCREEN) : 0;
        const int top = all ? GetSystemMetrics(SM_YVIRTUALSCREEN) : 0;
        const int width = GetSystemMetrics(all ? SM_CXVIRTUALSCREEN : SM_CXSCREEN);
        const int height = GetSystemMetrics(all ? SM_CYVIRTUALSCREEN : SM_CYSCREEN);
        const double x = left + double(mouse.lLastX) * width / 65535.0;
        const double y = top + double(mouse.lLastY) * height / 65535.0;
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        x_ = x - origin.x;
        y_ = y - origin.y;
        absolute_ = true;
    }

    void See(const SDL_Event& e) {
        if (e.type != SDL_MOUSEMOTION || e.motion.which == SDL_TOUCH_MOUSEID) return;
        if (absolute_)
            PushPointerMotion({TPointerMotion::Position, x_, y_});
        else
            PushPointerMotion({TPointerMotion::Counts, double(e.motion.xrel), double(e.motion.yrel)});
    }

    HWND window_ = nullptr;
    bool absolute_ = false;
    double x_ = 0, y_ = 0;
};
}  // namespace

std::unique_ptr<PointerWatch> WatchPointer(SDL_Window* window) {
    auto watch = std::make_unique<WindowsPointerWatch>();
    watch->Start(window);
    return watch;
}
