/*
 * Defines the variables shared with the host; both hooks start out pointing at real functions, so
 * calling them needs no null check.
 */
#include "core/Host.h"

#include <cstdio>

int32_t ClientWidth = 0, ClientHeight = 0;
std::string PictureBeingRead;
bool KeysRefused = false;

namespace {
void MessageToStderr(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
void NoSwap() {}
}

void (*MessageBoxHook)(const std::string&, const std::string&) = MessageToStderr;
void (*SwapBuffersHook)() = NoSwap;
