#include "shell/FrameLoop.h"

#include <GL/gl.h>

#include <array>
#include <optional>

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "panel/Overlays.h"
#include "shell/Host.h"
#include "shell/InputSource.h"
#include "shell/Pointer.h"
#include "shell/Sounds.h"
#include "shell/World.h"

void TitleCountdown() {
    if (TitleTimer > 0) --TitleTimer;
}

void ProcessAll() {
    UpdatePanel();
    ApplyPanelActions();
    ProcessParticles();
    ProcessButtons();
    ProcessWaz();
    ProcessZnaki();
    ProcessMuchy();
    ProcessRobaki();
    ProcessPestki();
    ProcessKulki();
    ProcessRybki();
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
    RenderPestki();
    RenderWaz();
    RenderRobaki();
    RenderKulki();
    RenderRybki();
    RenderButtons();
    RenderParticles();
    RenderZnaki();
    RenderMuchy();
    DrawPanel();
    DrawTitleScreen();
    DrawCursor();
}

void RenderFrame() {
    // Whatever was drawn before the frame lands before its clear, as it
    // would have drawn straight to OpenGL.
    FlushDrawing();
    if (BatchedDrawing) {
        // Everything lies at depth 0, where the LEQUAL test passes every
        // fragment: without the test, and so without the depth clear, the
        // picture is the same and every pixel is written once less.
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glLoadIdentity();
    RenderAll();
    FlushDrawing();
    SwapBuffersHook();
}

namespace {
// Everything an empty world's picture is drawn from.
struct TStillPicture {
    int32_t clientWidth, clientHeight, worldWidth, worldHeight;
    std::array<float, 3> top, bottom;
    int32_t tool, titleTimer;
    float mouseX, mouseY;
    TPanelState panel;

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
            panel};
}

// The window's own state, not the world's: what its last frame showed, while
// that frame showed an empty world.
std::optional<TStillPicture> DrawnStill;
}  // namespace

void RenderChangedFrame() {
    if (WorldIsEmpty()) {
        if (DrawnStill == StillPicture()) return;
        RenderFrame();
        // Taken after drawing: the scene set-up makes the world follow the window.
        DrawnStill = StillPicture();
    } else {
        RenderFrame();
        DrawnStill.reset();
    }
}

void ForgetDrawnFrame() { DrawnStill.reset(); }
