#pragma once
// The pointer's motion on X11, told apart by the device it comes from.
#include <memory>

#include "platform/PointerWatch.h"

// Null where the X server has no XInput2.
std::unique_ptr<PointerWatch> WatchX11Pointer(SDL_Window* window);
