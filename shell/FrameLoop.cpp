#include "shell/FrameLoop.h"

#include <GL/gl.h>

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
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
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    RenderAll();
    SwapBuffersHook();
}
