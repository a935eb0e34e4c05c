// Counts the frames a program shows, from outside it: preloaded into the
// program (LD_PRELOAD), it stands in for SDL_GL_SwapWindow, hands each call
// on to SDL's own and writes to standard error the wall-clock time of the
// first swaps (the start-up's frames) and, each second, how many there were.
// The same figures for any build of the program, old or new.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>

struct SDL_Window;

namespace {
double Wall() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
int Swaps = 0, InSecond = 0;
double SecondStart = -1;
}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    const double now = Wall();
    if (++Swaps <= 2) std::fprintf(stderr, "swapcount: swap %d at %.3f\n", Swaps, now);
    if (SecondStart < 0) SecondStart = now;
    if (now - SecondStart >= 1.0) {
        std::fprintf(stderr, "swapcount: frames %d\n", InSecond);
        SecondStart = now;
        InSecond = 0;
    }
    ++InSecond;
}
