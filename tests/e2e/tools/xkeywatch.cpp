// Stands in for a desktop's shortcuts: takes passive grabs on the root window
// for Super, Tab, Left and Escape with any modifiers, as a window manager
// does for Super or Alt+Tab, and prints "ready", then one line per key press
// it receives: "press KEYSYM". Like a window manager it also gives the focus
// back to the pointer's window when a closing window leaves it nowhere, so
// keys reach the desktop again. Runs until killed.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <initializer_list>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xkeywatch: cannot open display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    for (KeySym sym : {XK_Super_L, XK_Tab, XK_Left, XK_Escape}) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "xkeywatch: no key for %s\n", XKeysymToString(sym));
            return 1;
        }
        XGrabKey(display, code, AnyModifier, root, True, GrabModeAsync, GrabModeAsync);
    }
    XSelectInput(display, root, FocusChangeMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == FocusIn || e.type == FocusOut) {
            Window focus;
            int revert;
            XGetInputFocus(display, &focus, &revert);
            if (focus == None) XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
            XFlush(display);
            continue;
        }
        if (e.type != KeyPress) continue;
        const KeySym sym = XLookupKeysym(&e.xkey, 0);
        const char* name = XKeysymToString(sym);
        std::printf("press %s\n", name ? name : "?");
        std::fflush(stdout);
    }
}
