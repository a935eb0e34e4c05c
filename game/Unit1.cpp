#include "game/Unit1.h"

#include "core/Host.h"
#include "core/InputSource.h"
#include "core/Random.h"
#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "panel/Overlays.h"

bool InitGame() {
    RandomSeedFromClock();
    if (!LoadPictures()) return false;
    LoadTitleTexts();
    ResetWorld(ClientWidth, ClientHeight);
    if (Inp) Inp->Initialise();
    return true;
}

namespace {
// The pictures take a moment to load: until then the child sees the empty
// playfield in its start colours, never a black window.
void ShowEmptyPlayfield() {
    BeginFrame();
    SetupScene();
    DrawBackground();
    EndFrame();
    NoteShown("playfield");
}
}  // namespace

bool StartGame() {
    InitGLState();
    NoteDrawing();
    ShowEmptyPlayfield();
    return InitGame();
}
