#pragma once
// The pointer's motion on Wayland.
#include <memory>

#include "platform/PointerWatch.h"

// Null where SDL's own motion serves.
std::unique_ptr<PointerWatch> WatchWaylandPointer(SDL_Window* window);
