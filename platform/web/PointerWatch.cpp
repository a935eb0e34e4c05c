// In the page the pointer is locked by the page itself, in the tap that
// starts the toy, and only for a mouse: then the browser sends its motion,
// which moves the toy's cursor as a desktop's mouse does. Without the lock
// (refused, a touchpad's tap, a pen) the pointer is a place on the canvas,
// and the cursor goes there. Fingers are SDL's, as everywhere.
#include "platform/PointerWatch.h"

#include <emscripten.h>

namespace {
class PagePointerWatch : public PointerWatch {
public:
    void Start() { SDL_AddEventWatch(Watch, this); }
    void Follow(SDL_Window*) override {}
    // The lock is the page's: asked for in a person's gesture, given up by the
    // browser when the page leaves full screen.
    void Hold(bool) override {}

private:
    static int SDLCALL Watch(void*, SDL_Event* event) {
        const SDL_MouseMotionEvent& m = event->motion;
        if (event->type != SDL_MOUSEMOTION || m.which == SDL_TOUCH_MOUSEID) return 1;
        // Seen as the browser's event is handled: the lock is as it was then.
        if (EM_ASM_INT({ return document.pointerLockElement ? 1 : 0; }))
            PushPointerMotion({TPointerMotion::Counts, double(m.xrel), double(m.yrel)});
        else
            PushPointerMotion({TPointerMotion::Position, double(m.x), double(m.y)});
        return 1;
    }
};
}  // namespace

std::unique_ptr<PointerWatch> WatchPointer(SDL_Window*) {
    // The keys reach the toy alone: no text is typed in the page, so the
    // browser acts on none of them (SDL leaves a key that types text to it).
    SDL_StopTextInput();
    auto watch = std::make_unique<PagePointerWatch>();
    watch->Start();
    return watch;
}
