// Program entry on SDL2: the borderless full-screen window, its OpenGL
// context, the idle loop that drives the tick source, and the window's events.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/SdlInput.h"
#include "platform/SdlSound.h"
#include "platform/CommandLine.h"
#include "platform/Covers.h"
#include "platform/KeysAnswers.h"
#include "platform/PointerWatch.h"
#include "platform/Session.h"
#include "platform/System.h"
#include "platform/UserTexts.h"
#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/TickSource.h"
#include "core/World.h"
#include "game/Unit1.h"
#include "graphics/ScaledField.h"
#include "panel/ControlPanel.h"
#include "text/Settings.h"
#include "text/Translation.h"

namespace {
std::string ExeFolder, DataRoot;
SDL_Window* Window = nullptr;

void ShowBox(const std::string& message, const std::string& caption) {
    std::string text = message;
    // The file and the folders, so that a parent knows what is missing.
    if (!PictureBeingRead.empty())
        text += "\n\n" + PictureAdvice(DataRoot + "dane/" + PictureBeingRead, PictureFoldersSearched(ExeFolder));
    // A parent who started the toy from a terminal, or a log, sees it too;
    // and where no box can be shown, this line is all there is.
    std::fprintf(stderr, "migotek: %s: %s\n", caption.c_str(), text.c_str());
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !BoxWithoutDisplay()) return;
    StepAsideForBox(Window, true);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    StepAsideForBox(Window, false);
}

// Only drivers that show a window to a person: SDL would otherwise fall back
// to its offscreen driver when the display refuses a connection, and the toy
// would run invisibly. A driver the user names is still honoured.
bool ConnectToDisplay() {
    PrepareVideo();
    if (const std::string why = NoDisplayReason(); !why.empty()) {
        SDL_SetError("%s", why.c_str());
        return false;
    }
    // A busy X server refuses a connection now and then (EAGAIN): try again
    // for about two seconds before giving up.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        SDL_Delay(250);
    }
    return false;
}

SDL_GLContext Context = nullptr;
// The other monitors' plain windows.
Covers OtherMonitors;
SDL_DisplayMode Desktop{};
bool FrameShown = false;
void Swap() {
    SDL_GL_SwapWindow(Window);
    FrameShown = true;
}

// Created at the desktop's size: with no window manager a smaller window
// would never be resized, and the GL buffer would stay small.
SDL_Window* CreatePlayWindow() {
    return SDL_CreateWindow("Migotek", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Desktop.w, Desktop.h,
                            PlayWindowFlags());
}

// A small child's keys stay inside the toy while it is in front (SDL holds
// the grab only with the focus; on Wayland it asks the compositor to
// inhibit its shortcuts); Alt+F4 still ends it.
void HoldKeys(SDL_Window* window) {
    AllowXWaylandKeyboardGrab(window);
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
}
// Let go and asked for again: on Wayland a new inhibitor, on X11 a new grab.
void HoldKeysAgain() {
    SDL_SetWindowKeyboardGrab(Window, SDL_FALSE);
    HoldKeys(Window);
}

class SdlClock : public TickClock {
public:
    int64_t Counter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t Frequency() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
};

// The program ends without freeing its world: destroying the effect lists at
// exit would run every creature's burst into lists and a generator that may
// already be gone.
// Nor does it shut SDL down: tearing down the window can raise an X error
// for a window already gone, whose default handler exits with 1. The X
// server drops the window, the grabs and the screensaver suspension when the
// connection closes.
[[noreturn]] void EndProgram(int code) {
    EndSystem();
    std::fflush(nullptr);
    std::_Exit(code);
}

// A start-up failure: its box, then the program ends with exit code 1, so
// that whatever started it (a launcher, a session, a script) learns it failed.
[[noreturn]] void StartupFailure(const std::string& text) {
    ShowBox(text, Tr("Error"));
    EndProgram(1);
}

// Kept where SDL's own motion can't be trusted for every pointer.
std::unique_ptr<PointerWatch> Pointer;
SdlInput* PlayInput = nullptr;

void UseDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Window, &w, &h);
    SetWindowSize(w, h);
    // Positions come in window units, which are pixels but on a scaled Wayland output.
    int units = 0, unitsHigh = 0;
    SDL_GetWindowSize(Window, &units, &unitsHigh);
    if (PlayInput) PlayInput->SetPlayfield(SDL_GetWindowID(Window), units, unitsHigh, WorldWidth, WorldHeight);
}

void HoldPointer(bool inFront) {
    if (Pointer)
        Pointer->Hold(inFront);
    else
        SDL_SetRelativeMouseMode(inFront ? SDL_TRUE : SDL_FALSE);
}

void TakeMouse(SdlInput& input, TickSource& ticks, bool inFront) {
    input.SetFocused(inFront);
    HoldPointer(inFront);
    if (inFront)
        ticks.Activate();
    else
        ticks.Deactivate();
}

// A seat without a keyboard gives no window the focus: the toy, shown over
// the whole screen, is then in front all the same.
bool InFront(const SeatWatch& seat) {
    const Uint32 flags = SDL_GetWindowFlags(Window);
    if (flags & SDL_WINDOW_INPUT_FOCUS) return true;
    return !seat.HasKeyboard() && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

// What the loop's event handling works on.
struct TLoop {
    SdlInput& Input;
    TickSource& Ticks;
    SeatWatch& Seat;
    TickClock& Clock;
    bool InFront;
};

// The desktop's stored answer about the keys, followed on a Wayland window
// only. Looked up at start and whenever the window has the focus back (a
// question the desktop asked took it), never waited for.
KeysAnswerWatch KeysAnswers((std::string(AppId) + ".desktop").c_str());
bool WatchingKeysAnswer = false;
// Ctrl+Alt+K was struck: the next reply says what to ask anew.
bool AskingForKeys = false;

// The same window would get the desktop's first answer again (GNOME keeps
// it per window), so a forgotten refusal is asked again by a fresh window.
// The world, the GL context and everything drawn with it carry over; the
// pointer is locked again once the fresh window has the focus.
void OpenFreshWindow(TLoop& loop) {
    SDL_Window* fresh = CreatePlayWindow();
    if (!fresh || SDL_GL_MakeCurrent(fresh, Context) != 0) {
        if (fresh) SDL_DestroyWindow(fresh);
        SDL_GL_MakeCurrent(Window, Context);
        std::fprintf(stderr, "migotek: %s\n", SDL_GetError());
        return;
    }
    TakeMouse(loop.Input, loop.Ticks, false);
    loop.InFront = false;
    SDL_Window* old = Window;
    Window = fresh;
    if (Pointer) Pointer->Follow(Window);
    // Shown before the focus is handed to it: a window without a picture
    // is not yet on the screen to take it. Handed over while the old window
    // still has the focus to hand.
    UseDrawableSize();
    RenderFrame();
    loop.Seat.HandFocus(old, fresh);
    SDL_DestroyWindow(old);
    HoldKeys(Window);
    // The screensaver's suspension is taken per window: taken again for this one.
    SDL_EnableScreenSaver();
    SDL_DisableScreenSaver();
    ForgetDrawnFrame();
    loop.Ticks.RequestFrame();
}

void TakeKeysReply(const TKeysReply& reply, TLoop& loop) {
    if (AskingForKeys) {
        AskingForKeys = false;
        if (reply.Forgot)
            OpenFreshWindow(loop);
        else
            HoldKeysAgain();
    }
    const bool refused = reply.Answer == TStoredAnswer::Denied;
    if (refused && !KeysRefused) std::fprintf(stderr, "migotek: %s\n", Tr(texts::KeysRefusedLine));
    if (refused != KeysRefused) {
        KeysRefused = refused;
        ForgetDrawnFrame();
        loop.Ticks.RequestFrame();
    }
}

// Ctrl+Alt+K asks the desktop again to let the toy keep the keys: a stored
// refusal is forgotten first. Where no desktop keeps answers, the grab is
// asked for again, which does no harm. True when the event was that chord:
// its key pops no letter.
bool HandleKeysChord(const SDL_KeyboardEvent& key) {
    const bool chord = key.keysym.scancode == SDL_SCANCODE_K && (key.keysym.mod & KMOD_CTRL) &&
                       (key.keysym.mod & KMOD_ALT);
    if (!chord || key.repeat != 0) return chord;
    if (WatchingKeysAnswer) {
        AskingForKeys = true;
        KeysAnswers.ForgetThenLookUp();
    } else {
        HoldKeysAgain();
    }
    return true;
}

void HandleEvent(const SDL_Event& e, TLoop& loop) {
    switch (e.type) {
        case SDL_QUIT:  // a window manager's close, or a lost Wayland display
            if (DisplayLost(Window)) {
                std::fprintf(stderr, "migotek: %s\n",
                             Fill(Tr("lost the connection to display %s"), {DisplayName()}).c_str());
                EndProgram(1);
            }
            EndProgram(0);
        case SDL_KEYUP:
            EndsProgram(e.key);
            loop.Input.HandleEvent(e);
            break;
        case SDL_KEYDOWN:
            // Nothing else turns Alt+F4 into a close without a window manager.
            if (EndsProgram(e.key)) EndProgram(0);
            if (HandleSoundKey(e.key) || HandleKeysChord(e.key)) {
                loop.Input.HideUntilReleased(e.key.keysym.scancode);
                break;
            }
            loop.Input.HandleEvent(e);
            break;
        case SDL_DISPLAYEVENT:
            OtherMonitors.DisplaysChanged();
            break;
        case SDL_WINDOWEVENT:
            // A cover's, or of a window gone since: not the playfield's.
            if (e.window.windowID != SDL_GetWindowID(Window)) {
                OtherMonitors.TakeWindowEvent(e.window);
                break;
            }
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UseDrawableSize();
                    ForgetDrawnFrame();
                    loop.Ticks.RequestFrame();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    ForgetDrawnFrame();
                    loop.Ticks.RequestFrame();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (WatchingKeysAnswer) KeysAnswers.LookUp();
                    break;
                // A window manager's close: SDL quits only when the last
                // window closes, and the covers are windows too.
                case SDL_WINDOWEVENT_CLOSE:
                    EndProgram(0);
                default: break;
            }
            break;
        default:
            loop.Input.HandleEvent(e);
            break;
    }
}

// Handles every event SDL has, stamps the input's as read now, and takes up
// a change of focus or of the seat.
void DrainEvents(TLoop& loop) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) HandleEvent(e, loop);
    loop.Input.Stamp(loop.Clock.Counter());
    OtherMonitors.Follow(Window, Context, loop.Seat);
    if (WatchingKeysAnswer)
        if (const auto reply = KeysAnswers.Take()) TakeKeysReply(*reply, loop);
    // Taken up once the events read so far are handled: a keyboard that
    // goes leaves the window first, then the seat.
    const bool pointerArrived = loop.Seat.TakePointerArrived();
    if (InFront(loop.Seat) != loop.InFront || (loop.InFront && pointerArrived)) {
        loop.InFront = InFront(loop.Seat);
        if (pointerArrived) HoldPointer(false);
        TakeMouse(loop.Input, loop.Ticks, loop.InFront);
    }
}

TLoop* Loop = nullptr;

// With no frame to draw the loop would spin: wait for the next tick or the
// next event.
void WaitForWork() {
    if (Loop->Ticks.FrameDue()) return;
    SDL_Event e;
    const int ms = static_cast<int>(Loop->Ticks.SecondsUntilNextTick() * 1000.0) + 1;
    if (SDL_WaitEventTimeout(&e, ms) != 0) HandleEvent(e, *Loop);
}

void Turn() {
    DrainEvents(*Loop);
    Loop->Ticks.Pass();
    // The letters' names are made once the title is up: it shows no later
    // for them.
    if (FrameShown) StartNames();
}
}  // namespace

int main(int argc, char** argv) {
    StartSystem();
    char* base = SDL_GetBasePath();
    const std::string exeDir = base ? base : "";
    SDL_free(base);
    // Every text from here on is in the user's language, the help too.
    if (!exeDir.empty()) StartTranslations(CatalogueFolder(exeDir), SystemLanguage());
    if (const int code = AnswerCommandLine(ParseCommandLine(argc, argv), stdout, stderr); code >= 0) return code;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A finger comes once, as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    MessageBoxHook = ShowBox;
    // A child double-clicking the launcher again brings nothing new up.
    if (AnotherCopyRuns(DisplayName())) return 0;
    SetSystemAside();
    // The pictures are found in dane/ beside the program, or where it is installed.
    ExeFolder = exeDir;
    DataRoot = DataFolder(exeDir);
    if (!exeDir.empty()) EnterFolder(DataRoot);
    if (SDL_Init(SDL_INIT_TIMER) != 0 || !ConnectToDisplay()) {
        const std::string name = DisplayName();
        if (*SDL_GetError()) std::fprintf(stderr, "migotek: %s\n", SDL_GetError());
        StartupFailure(name.empty() ? std::string(Tr("Cannot open display: DISPLAY is not set"))
                                    : Fill(Tr("Cannot open display %s"), {name}));
    }

    const bool attributesSet =
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, ContextProfile()) == 0 &&
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8) == 0 && SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8) == 0 &&
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8) == 0 && SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8) == 0 &&
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    if (!attributesSet) StartupFailure(Tr("Can't Set The PixelFormat."));

    if (SDL_GetDesktopDisplayMode(0, &Desktop) != 0) Desktop.w = 1024, Desktop.h = 768;
    // 32 depth bits asked for; where the driver has none, the closest it has.
    // The attributes stay as they were when it worked: a fresh window gets
    // the same pixel format.
    for (int depth : {32, 24, 16}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        Window = CreatePlayWindow();
        if (Window) break;
    }
    if (!Window) StartupFailure(Tr("Cant't Find A Suitable PixelFormat."));
    // A refusal the desktop keeps is told at once; the start never waits for it.
    WatchingKeysAnswer = IsWaylandWindow(Window);
    if (WatchingKeysAnswer) KeysAnswers.LookUp();
    static SeatWatch seat;
    seat.Watch(Window);
    // No screensaver or blanking during play, whatever SDL_VIDEO_ALLOW_SCREENSAVER says.
    SDL_DisableScreenSaver();
    Context = SDL_GL_CreateContext(Window);
    if (!Context) StartupFailure(Tr("Can't Create A GL Rendering Context."));
    if (SDL_GL_MakeCurrent(Window, Context) != 0) StartupFailure(Tr("Can't activate GLRC."));
    // The loop turns as fast as frames are shown: vsync keeps it from spinning.
    SDL_GL_SetSwapInterval(1);
    SwapBuffersHook = Swap;
    GlProcAddressHook = SDL_GL_GetProcAddress;
    UseDrawableSize();
    // Shown before the playfield's first frame: a desktop gives the focus
    // to the window shown last.
    OtherMonitors.Follow(Window, Context, seat);

    // Kept for as long as the program runs: a page's loop outlives main.
    static SdlInput input;
    Inp = &input;
    PlayInput = &input;
    Pointer = WatchPointer(Window);
    input.SetWatched(Pointer != nullptr);
    UseDrawableSize();
    static SdlClock clock;
    static TickSource ticks(clock);
    static TLoop loop{input, ticks, seat, clock, false};
    Loop = &loop;
    ticks.OnRender = RenderChangedFrame;
    // What happened while the frame was drawn and the earlier ticks ran is
    // read before each tick, so that each tick takes the events of its span.
    ticks.OnProcess = [] {
        DrainEvents(loop);
        input.CloseTickAt(ticks.TickEnd());
        ProcessTick();
    };

    if (!StartGame()) EndProgram(1);  // a picture could not be read; its message has been shown
    if (YesNoSetting("MIGOTEK_PANEL_LOCKED", false)) SetPanelLocked(true);
    StartSound();
    // Held only once loading is over: Windows drops a keyboard hook whose
    // thread leaves a key unanswered longer than its timeout (a few hundred
    // milliseconds, a second at most), and Win and Alt+Tab then leave the
    // toy. From here on the longest stretch between two looks at the queue
    // is one frame drawn (events are read before every tick), timed on
    // Windows with MIGOTEK_FRAME_STATS (the README's Windows part has figures).
    HoldKeys(Window);
    SDL_ShowCursor(SDL_DISABLE);
    loop.InFront = InFront(seat);
    TakeMouse(input, ticks, loop.InFront);
    ticks.SetMayProcess(true);
    ticks.SetMayRender(true);
    FrameShown = false;  // start-up's blank frame is not the first of play
    RunFrames(WaitForWork, Turn);
}
