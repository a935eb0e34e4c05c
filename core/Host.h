#pragma once
// What the world needs from the program hosting it: the window's size, a way
// to tell the user about a failure, and the buffer swap. The platform fills
// these in; tests and the replay tool put in their own.
#include <cstdint>
#include <string>

// Drawable size of the window in pixels. Written by SetWindowSize
// (core/World.h), which the host calls at start-up and on a resize.
extern int32_t ClientWidth, ClientHeight;

// Blocks until the user has read it. The default writes to standard error.
extern void (*MessageBoxHook)(const std::string& text, const std::string& caption);
// The picture (a file name under dane/) being read while a message about it
// may come up, else empty; the host names it and where it was looked for.
// Written by LoadTextureSlot.
extern std::string PictureBeingRead;
// The desktop has stored a refusal to let the toy keep the keys (to inhibit
// its shortcuts): a child's Super or Alt+Tab leaves the toy. The title tells
// the parent while it holds. Written by the platform from the desktop's
// permission store; false where there is none.
extern bool KeysRefused;
// Called at the end of every render frame; the default does nothing.
extern void (*SwapBuffersHook)();

inline void ShowMessage(const std::string& text, const std::string& caption) {
    MessageBoxHook(text, caption);
}
