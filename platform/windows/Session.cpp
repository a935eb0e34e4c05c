// The desktop session on Windows: SDL's own window is all there is. No
// compositor keeps answers about the keys and no seat comes and goes beside
// SDL, so those parts of the session are quiet here; the window's focus is
// followed instead, for keeping the computer awake.
#include "platform/Session.h"

#include <SDL_syswm.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "text/Settings.h"

namespace {
// While the toy is in front the computer does not go to sleep either: SDL's
// suspension of the screensaver keeps only the display on, for the whole
// run, on the main thread. A thread of its own adds the system's part while
// the window has the focus (the state is each thread's own).
std::atomic<bool> Front{false};
HANDLE FrontChanged = nullptr;

int SDLCALL FollowFocus(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        Front = e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        SetEvent(FrontChanged);
    }
    return 1;
}

void KeepAwakeInFront(SDL_Window* window) {
    FrontChanged = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!FrontChanged) return;
    Front = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    SDL_AddEventWatch(FollowFocus, nullptr);
    std::thread([] {
        for (;;) {
            SetThreadExecutionState(Front ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
            WaitForSingleObject(FrontChanged, INFINITE);
        }
    }).detach();
}

// With MIGOTEK_FRAME_STATS yes, how long the main thread left its window's
// queue unread, at most, each second: a thread of its own sends the window
// an empty message every millisecond or so and times the answer, which comes
// only when the main thread looks at its queue again, as a key for the
// keyboard hook does. A stretch is seen from the first probe within it, so
// up to about a millisecond of it may be missed.
void WatchQueue(HWND window) {
    std::thread([window] {
        LARGE_INTEGER frequency, start, end, secondStart;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&secondStart);
        double longest = 0;
        for (;;) {
            QueryPerformanceCounter(&start);
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) return;
            QueryPerformanceCounter(&end);
            const double ms = 1e3 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
            if (ms > longest) longest = ms;
            if (end.QuadPart - secondStart.QuadPart >= frequency.QuadPart) {
                std::fprintf(stderr, "migotek: the window's queue waited at most %.1f ms\n", longest);
                longest = 0;
                secondStart = end;
            }
            Sleep(1);
        }
    }).detach();
}
}  // namespace

void PrepareVideo() {
    // In full screen with the keyboard held, SDL would minimize the window on
    // Alt+Tab: a child would leave the toy.
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    // Real pixels on a scaled screen (a laptop at 150%): Windows would
    // otherwise stretch a smaller window, blurring the field. The program's
    // manifest says so first; this is for a copy that lost it.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Alt+F4 ends the toy through the close SDL reports, as on Linux.
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "0");
}

namespace {
// When the last Alt was let go, by SDL's clock.
Uint32 AltReleasedAt = 0;
bool AltReleased = false;
}  // namespace

// With the keyboard held, SDL's hook takes Alt as it comes, while F4 waits
// in the window's queue behind the frame being drawn: a quick Alt+F4 then
// reaches the program as Alt down, Alt up, F4 down, in one turn of the
// queue. An F4 that comes within a few milliseconds of Alt's release was
// pressed with it.
bool EndsProgram(const SDL_KeyboardEvent& key) {
    const bool alt = key.keysym.scancode == SDL_SCANCODE_LALT || key.keysym.scancode == SDL_SCANCODE_RALT;
    if (alt && key.type == SDL_KEYUP) {
        AltReleased = true;
        AltReleasedAt = key.timestamp;
    }
    if (key.type != SDL_KEYDOWN || key.keysym.scancode != SDL_SCANCODE_F4) return false;
    return (key.keysym.mod & KMOD_ALT) || (AltReleased && key.timestamp - AltReleasedAt <= 30);
}

// Windows keeps a full-screen window over a box that has no parent, and Wine
// leaves such a box unpainted: the window is hidden while the box is up.
void StepAsideForBox(SDL_Window* window, bool aside) {
    if (!window) return;
    if (aside)
        SDL_HideWindow(window);
    else
        SDL_ShowWindow(window);
}

void AllowXWaylandKeyboardGrab(SDL_Window*) {}
SDL_Rect WindowPlace(SDL_Window* window) {
    SDL_Rect place{};
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    return place;
}

bool IsWaylandWindow(SDL_Window*) { return false; }
bool DisplayLost(SDL_Window*) { return false; }

// No seat to follow beside SDL: the window's focus is followed instead, to
// keep the computer awake while the toy is in front; with MIGOTEK_FRAME_STATS
// its queue is watched too.
void SeatWatch::Watch(SDL_Window* window) {
    KeepAwakeInFront(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (YesNoSetting("MIGOTEK_FRAME_STATS", false) && SDL_GetWindowWMInfo(window, &info))
        WatchQueue(info.info.win.window);
}
void SeatWatch::Capabilities(uint32_t) {}
bool SeatWatch::HandFocus(SDL_Window*, SDL_Window*) { return false; }
bool SeatWatch::TakePointerArrived() { return false; }

Uint32 PlayWindowFlags() { return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS; }
SDL_GLprofile ContextProfile() { return SDL_GL_CONTEXT_PROFILE_COMPATIBILITY; }
