#include "platform/System.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sound/Espeak.h"
#include "text/Translation.h"

namespace {
// SIGTERM and SIGINT end the program at once in every state: during start-up,
// under a message box, in the loop. Nothing is saved, so there is nothing to
// finish first; the X server drops the window and the grabs.
void EndOnSignal(int) { _exit(0); }

void KeepQuiet(const char*, int, const char*, int, const char*, ...) {}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

void StartSystem() {
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The X server and the compositor drop the window, the grabs and the
// screensaver's suspension when the connection closes: nothing to put back.
void EndSystem() {}
void SetSystemAside() {}

std::string DisplayName() {
    const char* user = std::getenv("SDL_VIDEODRIVER");
    const bool x11First = user && std::strncmp(user, "x11", 3) == 0;
    const char* d = std::getenv("DISPLAY");
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w && !x11First) return w;
    if (d && *d) return d;
    return "";
}

std::string NoDisplayReason() {
    // A driver the user names is tried whatever the variables say.
    if (std::getenv("SDL_VIDEODRIVER") || !DisplayName().empty()) return "";
    return Tr("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

// A box is a window on the display like any other; without one, the helper
// SDL would start to show it (zenity) only adds its own complaint.
bool BoxWithoutDisplay() { return false; }

bool EnterFolder(const std::string& folder) {
    if (chdir(folder.c_str()) == 0) return true;
    std::perror("chdir");
    return false;
}

std::string SystemLanguage() { return ""; }

// ALSA writes every card and device it fails to find to standard error, eight
// lines where there is no sound card; the toy then simply stays silent. Its
// messages go to a handler that keeps them: SDL opens this same library.
void QuietSoundLibrary() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept open for SDL
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(KeepQuiet);
}

std::unique_ptr<TNameVoice> NameVoice() {
    return std::make_unique<TEspeakVoice>(
        TLocaleVariables{Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
}

void PutThreadBehind() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); }

void RunFrames(void (*wait)(), void (*turn)()) {
    for (;;) {
        wait();
        turn();
    }
}

bool HasThreads() { return true; }
