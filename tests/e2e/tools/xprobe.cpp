// Prints "R G B" of screen pixels of the root window: xprobe X Y [X Y ...].
// A screenshot through xwd and convert takes a second on a loaded machine;
// tests that poll the screen use this instead.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {
// One channel scaled to 0..255, whatever the visual's mask.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / top;
}
}

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: xprobe X Y [X Y ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) {
            std::fprintf(stderr, "xprobe: %d,%d is off the screen\n", x, y);
            return 2;
        }
        const unsigned long p = XGetPixel(image, x, y);
        std::printf("%lu %lu %lu\n", Channel(p, image->red_mask), Channel(p, image->green_mask),
                    Channel(p, image->blue_mask));
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
