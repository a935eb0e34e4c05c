// In the page the pointer is locked by the page itself, in the tap that
// starts the toy, and only for a mouse: then the browser's motion moves the
// toy's cursor as a desktop's mouse does. Without the lock (refused, a
// touchpad's tap, a pen) the pointer is a place on the canvas, and the
// cursor goes there. The browser's own events are read: SDL takes a locked
// pointer's motion for places. Fingers are SDL's, as everywhere.
#include "platform/PointerWatch.h"

#include <emscripten/html5.h>

namespace {
class PagePointerWatch : public PointerWatch {
public:
    void Start() {
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, Moved);
    }
    void Follow(SDL_Window*) override {}
    // The lock is the page's: asked for in a person's gesture, given up by the
    // browser when the page leaves full screen.
    void Hold(bool) override {}

private:
    // Pushed into SDL's queue as the browser's event is handled, in its place
    // among the buttons SDL queues from theirs.
    static EM_BOOL Moved(int, const EmscriptenMouseEvent* e, void*) {
        EmscriptenPointerlockChangeEvent lock{};
        if (emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && lock.isActive)
            PushPointerMotion({TPointerMotion::Counts, double(e->movementX), double(e->movementY)});
        else
            // The canvas covers the page from its top-left corner.
            PushPointerMotion({TPointerMotion::Position, double(e->clientX), double(e->clientY)});
        return EM_FALSE;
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
