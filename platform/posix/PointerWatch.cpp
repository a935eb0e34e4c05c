// Which watch a pointer needs depends on the window system SDL talks to.
#include "platform/PointerWatch.h"

#include <cstring>

#include "platform/posix/PointerWatchWayland.h"
#include "platform/posix/PointerWatchX11.h"

std::unique_ptr<PointerWatch> WatchPointer(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return nullptr;
    if (std::strcmp(driver, "x11") == 0) return WatchX11Pointer(window);
    if (std::strcmp(driver, "wayland") == 0) return WatchWaylandPointer(window);
    return nullptr;
}
