#include "game/FrameLoop.h"

#include <array>
#include <optional>

#include "core/Host.h"
#include "core/InputSource.h"
#include "core/Pointer.h"
#include "core/Sounds.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "graphics/Scene.h"
#include "panel/ControlPanel.h"
#include "panel/Overlays.h"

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

void ProcessTick() {
    Inp->Update();
    ++FrameCount;
    ProcessAll();
    PointerStep();
    TitleCountdown();
    SoundsEndTick();
}

void RenderAll() {
    SetupScene();
    DrawBackground();
    RenderKinds();
    DrawPanel();
    DrawTitleScreen();
    DrawLockSign();
    DrawCursor();
}

void RenderFrame() {
    BeginFrame();
    RenderAll();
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
    bool overPanel;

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
            PointerOverPanel};
}

// The window's own state, not the world's: what its last frame showed, while
// that frame showed an empty world.
std::optional<TStillPicture> DrawnStill;
}  // namespace

void RenderChangedFrame() {
    if (WorldIsEmpty()) {
        if (DrawnStill == StillPicture()) return;
        RenderFrame();
        DrawnStill = StillPicture();
    } else {
        RenderFrame();
        DrawnStill.reset();
    }
}

void ForgetDrawnFrame() { DrawnStill.reset(); }
