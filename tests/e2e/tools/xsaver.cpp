// Sets the X screen saver to start after 1 s of idleness (as "xset s 1 1"
// does, but holding its connection, so the server does not reset the setting
// when the last client leaves), prints "ready" and watches the saver's state
// for SECONDS: exit 1 with "blanked after N ms" as soon as it comes on, exit
// 0 with "never blanked" if it stays off. Usage: xsaver SECONDS
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {
long Millis() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xsaver SECONDS\n");
        return 2;
    }
    const long limit = std::atol(argv[1]) * 1000;
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (!display || !XScreenSaverQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "xsaver: no display with the screen saver extension\n");
        return 2;
    }
    XSetScreenSaver(display, 1, 1, PreferBlanking, AllowExposures);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    const long start = Millis();
    while (Millis() - start < limit) {
        XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
        if (info->state == ScreenSaverOn) {
            std::printf("blanked after %ld ms\n", Millis() - start);
            return 1;
        }
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    std::printf("never blanked\n");
    return 0;
}
