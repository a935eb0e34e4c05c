#pragma once
// The one rule by which every painting tool adds objects: the left button is
// held, no button box is being dragged, the pointer is off the panel, and the
// tool of the kind's panel item is selected. Painting ignores the kind's
// switch and its allowed number.
#include <cstdint>

#include "panel/ControlPanel.h"
#include "shell/Pointer.h"
#include "shell/World.h"

inline bool MayPaint(int32_t tool) {
    return LeftDown && !BoxDragged && !PanelState.PointerOverPanel && CurrentTool == tool;
}
