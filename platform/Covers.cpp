#include "platform/Covers.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/World.h"
#include "platform/Session.h"
#include "text/Translation.h"

namespace {
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// On X11 a cover is override-redirect (SDL's tooltip): no window manager
// places it, gives it the focus or lists it, and it lies exactly on its
// monitor. Elsewhere it asks the desktop for full screen on its display.
SDL_Window* CreateCover(int display, const SDL_Rect& bounds, bool x11) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    flags |= x11 ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = x11 ? bounds.x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
    const int y = x11 ? bounds.y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
    // Windows would otherwise activate it as it is shown.
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
    SDL_Window* window = SDL_CreateWindow("", x, y, bounds.w, bounds.h, flags);
    SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
    return window;
}

// The display a cover covers, as its window system tells of it; -1 for
// none. A desktop may put a window elsewhere than it was asked to, or take
// its full screen away, when monitors change. On X11: the display it lies
// exactly on. Elsewhere: the display whose output it went to, if full
// screen there (it is then as large as the output, whatever size SDL has
// last heard of for the display).
int CoveredDisplay(SDL_Window* cover, bool x11) {
    const int display = SDL_GetWindowDisplayIndex(cover);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return -1;
    if (x11) return SameRect(WindowPlace(cover), bounds) ? display : -1;
    return (SDL_GetWindowFlags(cover) & SDL_WINDOW_FULLSCREEN) != 0 ? display : -1;
}

// The display under the middle of the playfield, wherever the desktop put it.
int PlayDisplay(SDL_Window* playfield) {
    const SDL_Rect place = WindowPlace(playfield);
    const SDL_Point middle{place.x + place.w / 2, place.y + place.h / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return i;
    }
    return SDL_GetWindowDisplayIndex(playfield);
}
}  // namespace

void Covers::Check(SDL_Window* playfield) {
    checkDue_ = false;
    lastCheck_ = SDL_GetTicks();
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::strcmp(driver, "x11") == 0;
    const int displays = SDL_GetNumVideoDisplays();
    const int play = PlayDisplay(playfield);
    SDL_Rect playBounds{};
    if (play >= 0) SDL_GetDisplayBounds(play, &playBounds);
    std::vector<bool> wanted(static_cast<size_t>(std::max(displays, 0)), false);
    for (int i = 0; i < displays && play >= 0; ++i) {
        SDL_Rect bounds{};
        // A monitor mirroring the playfield's shows the playfield.
        if (i == play || SDL_GetDisplayBounds(i, &bounds) != 0 || SameRect(bounds, playBounds)) continue;
        wanted[static_cast<size_t>(i)] = bounds.w > 0 && bounds.h > 0;
    }
    // Each wanted display keeps the first cover found on it; every other
    // cover goes, and is made afresh where one is still wanted. A display
    // whose covers keep going astray keeps its last one a while.
    std::vector<bool> covered(wanted.size(), false);
    const Uint32 now = SDL_GetTicks();
    // Those on the display they were made for first: one moved onto a
    // display covered already is the one to go.
    std::stable_partition(covers_.begin(), covers_.end(),
                          [&](const TCover& c) { return CoveredDisplay(c.Window, x11) == c.Display; });
    for (auto it = covers_.begin(); it != covers_.end();) {
        const int d = CoveredDisplay(it->Window, x11);
        if (d >= 0 && wanted[static_cast<size_t>(d)] && !covered[static_cast<size_t>(d)]) {
            covered[static_cast<size_t>(d)] = true;
            it->Display = d;
            strays_.erase(d);
            ++it;
            continue;
        }
        const int own = it->Display;
        const bool ownWanted = own >= 0 && own < displays && wanted[static_cast<size_t>(own)] &&
                               !covered[static_cast<size_t>(own)];
        // A fresh cover is given time: a desktop may make a window full
        // screen only after it has shown it.
        const bool fresh = now - it->Made < SettleTime;
        const auto stray = strays_.find(own);
        if (ownWanted && (fresh || (stray != strays_.end() && stray->second.Count >= StraysAtOnce &&
                                    now - stray->second.Last < StrayPause))) {
            covered[static_cast<size_t>(own)] = true;
            ++it;
            continue;
        }
        if (ownWanted) {
            TStrays& s = strays_[own];
            ++s.Count;
            s.Last = now;
        }
        if (focused_ == it->Window) focused_ = nullptr;
        SDL_DestroyWindow(it->Window);
        it = covers_.erase(it);
    }
    bool failed = false;
    for (int i = 0; i < displays; ++i) {
        if (!wanted[static_cast<size_t>(i)] || covered[static_cast<size_t>(i)]) continue;
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(i, &bounds);
        SDL_Window* window = CreateCover(i, bounds, x11);
        if (!window) {
            // Said once, not at every look at the monitors.
            if (!failureSaid_)
                std::fprintf(stderr, "migotek: %s\n", Fill(Tr("a monitor beside the playfield stays uncovered: %s"),
                                                           {SDL_GetError()}).c_str());
            failureSaid_ = failed = true;
            continue;
        }
        covers_.push_back({window, i, SDL_GetTicks(), false});
    }
    if (!failed) failureSaid_ = false;
}

void Covers::DisplaysChanged() {
    checkDue_ = true;
    strays_.clear();
}

// The playfield's own context clears the cover: no second context, and the
// playfield's state is left as it was. The swap does not wait for the
// cover's frame: the playfield's frames must not.
void Covers::Paint(TCover& cover, SDL_Window* playfield, SDL_GLContext context) {
    cover.Painted = true;
    if (SDL_GL_MakeCurrent(cover.Window, context) != 0) return;
    SDL_GL_SetSwapInterval(0);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glClearColor(colour_[0], colour_[1], colour_[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(cover.Window);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    SDL_GL_MakeCurrent(playfield, context);
    SDL_GL_SetSwapInterval(1);
}

void Covers::Follow(SDL_Window* playfield, SDL_GLContext context, SeatWatch& seat) {
    if (checkDue_ || SDL_GetTicks() - lastCheck_ >= 1000) Check(playfield);
    if (focused_) {
        seat.HandFocus(focused_, playfield);
        focused_ = nullptr;
    }
    // The background is a gradient from the top colour to the dark one; a
    // cover shows its middle, as the scene's light shows it (blue times 0.9).
    float colour[3];
    for (int i = 0; i < 3; ++i) colour[i] = (PaintColor[i] + PaintColorDark[i]) / 2;
    colour[2] *= 0.9f;
    if (!std::equal(colour, colour + 3, colour_)) {
        std::copy(colour, colour + 3, colour_);
        for (TCover& cover : covers_) cover.Painted = false;
    }
    for (TCover& cover : covers_)
        if (!cover.Painted) Paint(cover, playfield, context);
}

bool Covers::TakeWindowEvent(const SDL_WindowEvent& event) {
    for (TCover& cover : covers_) {
        if (SDL_GetWindowID(cover.Window) != event.windowID) continue;
        switch (event.event) {
            // A Wayland window is moved when it enters its output: a
            // picture given before the compositor placed it may not show.
            // Whatever the desktop did to it is looked at at once.
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                checkDue_ = true;
                cover.Painted = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                checkDue_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                cover.Painted = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = cover.Window;
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}
