// Counts the frames a program shows, from outside it: preloaded into the
// program (LD_PRELOAD), it stands in for SDL_GL_SwapWindow, hands each call
// on to SDL's own and writes to standard error the wall-clock time of the
// first swaps (the start-up's frames) and, each second, how many there were.
// The same figures for any build of the program, old or new.
//
// Until the title has been shown it also looks at each frame before it is
// swapped, and writes its monotonic time after the swap with what it shows:
//   "playfield": the window's middle column holds no pixel of the clear
//     colour (black) from top to bottom: the background covers the field.
//   "title": the pixel row through the title's name line (world y 350 of
//     the 800-wide world, so 350/800 of the width up from the bottom) has at
//     least 2 % of its pixels more than 24 levels away from the row's
//     leftmost pixel. The background is a vertical gradient, so an empty
//     field's row is one colour; the title's letters and its shaded star
//     cross that row, and nothing else is drawn there at start.
// bench/execstamp writes the moment of the exec on the same clock.
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

struct SDL_Window;

namespace {
double Wall() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
double Monotonic() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
int Swaps = 0, InSecond = 0;
double SecondStart = -1;

// OpenGL's names, looked up in the program: this library links no GL.
constexpr unsigned RgbaFormat = 0x1908, UnsignedByte = 0x1401, ReadFramebufferBinding = 0x8CAA;
using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using GetIntegerv = void (*)(unsigned, int*);
using DrawableSize = void (*)(SDL_Window*, int*, int*);

template <typename F>
F Find(const char* name) {
    F f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    if (!f) {
        std::fprintf(stderr, "swapcount: %s not found in the program\n", name);
        std::exit(3);
    }
    return f;
}

struct Shown {
    bool Playfield = false, Title = false;
};

// What the back buffer, about to be shown, holds.
Shown Look(SDL_Window* window) {
    static const ReadPixels read = Find<ReadPixels>("glReadPixels");
    static const GetIntegerv get = Find<GetIntegerv>("glGetIntegerv");
    static const DrawableSize size = Find<DrawableSize>("SDL_GL_GetDrawableSize");
    int w = 0, h = 0, bound = 0;
    size(window, &w, &h);
    get(ReadFramebufferBinding, &bound);
    if (w <= 0 || h <= 0 || bound != 0) return {};
    Shown shown;
    std::vector<uint8_t> px(size_t(w > h ? w : h) * 4);
    read(w / 2, 0, 1, h, RgbaFormat, UnsignedByte, px.data());
    shown.Playfield = true;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = &px[size_t(y) * 4];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) shown.Playfield = false;
    }
    const int row = int(350.0 / 800.0 * w);
    if (row >= h) return shown;
    read(0, row, w, 1, RgbaFormat, UnsignedByte, px.data());
    int differing = 0;
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(px[size_t(x) * 4 + c]) - int(px[size_t(c)])) > 24) {
                ++differing;
                break;
            }
    shown.Title = differing * 50 >= w;
    return shown;
}

bool TitleSeen = false;
}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    const Shown shown = TitleSeen ? Shown{} : Look(window);
    real(window);
    const double now = Wall(), shownAt = Monotonic();
    if (!TitleSeen) {
        std::fprintf(stderr, "swapcount: frame %d at %.6f%s%s\n", Swaps + 1, shownAt,
                     shown.Playfield ? " playfield" : "", shown.Title ? " title" : "");
        TitleSeen = shown.Title;
    }
    if (++Swaps <= 2) std::fprintf(stderr, "swapcount: swap %d at %.3f\n", Swaps, now);
    if (SecondStart < 0) SecondStart = now;
    if (now - SecondStart >= 1.0) {
        std::fprintf(stderr, "swapcount: frames %d\n", InSecond);
        SecondStart = now;
        InSecond = 0;
    }
    ++InSecond;
}
