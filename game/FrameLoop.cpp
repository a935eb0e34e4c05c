#include "game/FrameLoop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "core/Host.h"
#include "graphics/GlContext.h"
#include "core/InputSource.h"
#include "core/Pointer.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "game/FieldScale.h"
#include "game/Kinds.h"
#include "graphics/ScaledField.h"
#include "graphics/Scene.h"
#include "panel/ControlPanel.h"
#include "panel/Overlays.h"
#include "text/Settings.h"

void TitleCountdown() {
    if (TitleTimer > 0) --TitleTimer;
}

namespace {
// The adults' chords act before the panel: once locked, it takes no click of
// the same tick.
void ApplyChords() {
    if (Inp->ChordStruck(TChord::LockPanel)) SetPanelLocked(!PanelLocked);
    if (Inp->ChordStruck(TChord::ClearField)) ClearField();
}
}  // namespace

void ProcessAll() {
    if (Inp) ApplyChords();
    UpdatePanel();
    ApplyToKinds(ApplyPanelActions());
    ProcessKinds();
    TitleCountdown();
}

namespace {
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The calendar's seconds, for lines a measuring script sets beside its own.
double WallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// What a frame or a tick costs of its own, whatever else the machine runs:
// the processor time of this thread, and of the renderer's threads spread
// over the processors they fill pixels on. That is the time the frame takes
// on the machine left to itself, and no other program changes it: one that
// keeps a processor busy makes fewer frames shown, not a blurrier field.
// (Spread over one processor fewer, a quiet machine of two showed well over
// 30 frames at the size chosen, the very blur this is meant to avoid.) With
// a graphics card: the time until it has drawn.
struct TCostClock {
    double Wall, Thread, Process;
    static TCostClock Now() {
        return {Seconds(), CpuSeconds(CLOCK_THREAD_CPUTIME_ID), CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)};
    }
    double FrameSince(const TCostClock& start, int32_t processors) const {
        if (processors <= 0) return Wall - start.Wall;
        const double own = Thread - start.Thread;
        return own + std::max(0.0, Process - start.Process - own) / processors;
    }
};

// The window's frames: renderer state, never world state.
TFieldScaler Scaler;
// Read once, on first use: by then the user's language is known for a line
// about a value that is neither yes nor no.
bool ScalingAllowed() {
    static const bool allowed = !YesNoSetting("MIGOTEK_FULL_RESOLUTION", false);
    return allowed;
}

// With MIGOTEK_FRAME_STATS yes, a line on standard error each second: the
// frames drawn, the ticks run and the playfield's scale, for whoever
// measures the program in a real window.
struct TFrameStats {
    static bool On() {
        static const bool on = YesNoSetting("MIGOTEK_FRAME_STATS", false);
        return on;
    }
    double SecondStart = -1;
    int Frames = 0, Ticks = 0;
    double Cost = 0, Wall = 0;  // of the frames drawn this second

    void Drawn(double cost, double wall) {
        Cost += cost;
        Wall += wall;
    }
    void Count(bool frame) {
        if (!On()) return;
        const double now = Seconds();
        if (SecondStart < 0) SecondStart = now;
        if (now - SecondStart >= 1.0) {
            std::fprintf(stderr, "migotek: frames %d ticks %d scale %.3f", Frames, Ticks,
                         ScalingAllowed() ? Scaler.Scale() : 1.0);
            if (ScalingAllowed() && Frames > 0)
                std::fprintf(stderr, " cost %.1f ms drawn in %.1f ms fixed %.1f ms", 1e3 * Cost / Frames,
                             1e3 * Wall / Frames, 1e3 * Scaler.FixedCost());
            std::fputc('\n', stderr);
            SecondStart = now;
            Frames = Ticks = 0;
            Cost = Wall = 0;
        }
        (frame ? Frames : Ticks) += 1;
    }
} Stats;
bool ShownOne = false;
}  // namespace

void NoteDrawing() {
    if (Stats.On()) std::fprintf(stderr, "migotek: drawing: %s\n", DrawingDescription().c_str());
}

void NoteShown(const char* what) {
    if (Stats.On()) std::fprintf(stderr, "migotek: %s shown at %.3f\n", what, WallClock());
}

void ProcessTick() {
    const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Stats.Count(false);
    Inp->Update();
    ++FrameCount;
    ProcessAll();
    PointerStep();
    TitleCountdown();
    SoundsEndTick();
    Scaler.Tick(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start);
}

namespace {
// What is drawn over the playfield, always at the window's resolution.
void DrawOverlays() {
    DrawPanel();
    DrawTitleScreen();
    DrawLockSign();
    DrawCursor();
}
}  // namespace

void RenderAll() {
    SetupScene();
    DrawBackground();
    RenderKinds();
    DrawOverlays();
}

namespace {
// `magnify` draws the scaled field over the window (EndScaledField), for
// whoever times it.
template <typename Magnify>
void DrawFrameWith(double fieldScale, Magnify magnify) {
    // The background covers every pixel of the field, scaled or not.
    BeginCoveredFrame();
    SetupScene();
    const bool scaled = BeginScaledField(fieldScale);
    DrawBackground();
    RenderKinds();
    if (scaled) magnify();
    DrawOverlays();
}
}  // namespace

void DrawFrame(double fieldScale) { DrawFrameWith(fieldScale, EndScaledField); }

void RenderFrame() {
    DrawFrame(1);
    EndFrame();
}

namespace {
// Everything an empty world's picture is drawn from.
struct TStillPicture {
    int32_t clientWidth, clientHeight, worldWidth, worldHeight;
    std::array<float, 3> top, bottom;
    int32_t tool, titleTimer;
    float mouseX, mouseY;
    TPanelState panel;
    bool overPanel, keysRefused;

    bool operator==(const TStillPicture&) const = default;
};

TStillPicture StillPicture() {
    // Drawn in single precision: doubles that round to the same float draw the
    // same picture. The panel's slide ends in a cycle between two neighbouring
    // doubles, which would otherwise redraw forever.
    TPanelState panel = PanelState;
    panel.PanelSlide = float(panel.PanelSlide);
    return {ClientWidth,
            ClientHeight,
            WorldWidth,
            WorldHeight,
            {PaintColor[0], PaintColor[1], PaintColor[2]},
            {PaintColorDark[0], PaintColorDark[1], PaintColorDark[2]},
            CurrentTool,
            TitleTimer,
            float(MouseX),
            float(MouseY),
            panel,
            PointerOverPanel,
            KeysRefused};
}

// The window's own state, not the world's: what its last frame showed, while
// that frame showed an empty world.
std::optional<TStillPicture> DrawnStill;
}  // namespace

namespace {
// Draws and shows the window's frame, telling the scaler what it cost.
void ShowWindowFrame() {
    Stats.Count(true);
    if (!ScalingAllowed()) {
        RenderFrame();
        if (!ShownOne) {
            ShownOne = true;
            NoteShown(TitleTimer > 0 ? "title" : "first frame");
        }
        return;
    }
    const TCostClock start = TCostClock::Now();
    const double scale = Scaler.Scale();
    const int32_t processors = DrawingProcessors();
    // Magnifying the field costs the same at every scale below 1 and nothing
    // at 1: timed apart, the field drawn before it (as it must be anyway).
    DrawFrameWith(scale, [&] {
        FinishDrawing();
        const TCostClock before = TCostClock::Now();
        EndScaledField();
        FinishDrawing();
        Scaler.Magnified(TCostClock::Now().FrameSince(before, processors));
    });
    FinishDrawing();
    // On the processor, showing the frame is part of its cost; a graphics
    // card's wait for the screen is not.
    TCostClock end = TCostClock::Now();
    if (processors > 0) {
        EndFrame();
        end = TCostClock::Now();
    }
    const double cost = end.FrameSince(start, processors);
    Scaler.Frame(start.Wall, cost);
    Stats.Drawn(cost, end.Wall - start.Wall);
    if (Stats.On() && Scaler.Scale() != scale)
        std::fprintf(stderr, "migotek: playfield scale %.3f after %.3f, frames cost %.1f ms, at %.3f\n", Scaler.Scale(),
                     scale, 1e3 * cost, WallClock());
    if (processors <= 0) EndFrame();
    if (!ShownOne) {
        ShownOne = true;
        NoteShown(TitleTimer > 0 ? "title" : "first frame");
    }
}
}  // namespace

void RenderChangedFrame() {
    if (WorldIsEmpty()) {
        if (DrawnStill == StillPicture()) {
            // Kept pace: nothing to draw.
            if (ScalingAllowed()) Scaler.Frame(Seconds(), 0);
            return;
        }
        ShowWindowFrame();
        DrawnStill = StillPicture();
    } else {
        ShowWindowFrame();
        DrawnStill.reset();
    }
}

void ForgetDrawnFrame() { DrawnStill.reset(); }
