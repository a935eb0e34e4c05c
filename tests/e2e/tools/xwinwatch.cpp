// Counts the top-level windows a command makes, however short their life:
//   xwinwatch COUNT_FILE COMMAND [ARGS...]
// runs COMMAND while watching the root window, then makes a window of its
// own; once that one is reported every earlier one has been, and the number
// of the others goes to COUNT_FILE. Exits with the command's exit code.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: xwinwatch COUNT_FILE COMMAND [ARGS...]\n");
        return 125;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xwinwatch: cannot open display\n");
        return 125;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 125;

    const Window marker = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSync(display, False);
    int others = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != CreateNotify) continue;
        if (event.xcreatewindow.window == marker) break;
        ++others;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 125;
    std::fprintf(out, "%d\n", others);
    std::fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
