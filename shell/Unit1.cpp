#include "shell/Unit1.h"

#include <cstdio>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "shell/Host.h"
#include "shell/InputSource.h"
#include "shell/Numeric.h"
#include "shell/Random.h"
#include "shell/World.h"

GLUquadric* SharedQuadric = nullptr;

void InitGLState() {
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
}

void SetupViewport(int32_t width, int32_t height) {
    if (height == 0) height = 1;
    // A minimised window can report no width: it has no playfield to measure
    // (the height would be infinite), so the world keeps the size it had.
    if (width <= 0) {
        glViewport(0, 0, 0, height);
        return;
    }
    glViewport(0, 0, width, height);
    WorldWidth = 800;
    const double aspect = double(width) / double(height);
    WorldHeight = TruncInt(800.0 / aspect);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, aspect, 0.2, 10000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool InitGame() {
    RandomSeedFromClock();
    glGenTextures(SlotCount, TextureSlots);
    // Rows of 24-bit pictures are tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    struct Picture { int32_t slot; const char* file; int32_t filter; };
    static const Picture Pictures[] = {
        {SlotFont, "font.tga", 1},      {SlotIcons, "ikonki.tga", 1},
        {SlotLeaf1, "lisc1_bw.tga", 0}, {SlotLeaf2, "lisc2_bw.tga", 0},
        {SlotLeaf3, "lisc3_bw.tga", 0}, {SlotLeaf4, "lisc4_bw.tga", 0},
        {SlotFish, "rybki.tga", 0},
    };
    for (const Picture& p : Pictures)
        if (!LoadTextureSlot(p.slot, p.file, p.filter)) {
            // The box's words do not name the file; whoever reads the log
            // needs to know which picture to put back.
            std::fprintf(stderr, "migotek: cannot load the picture dane/%s\n", p.file);
            return false;
        }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glEdgeFlag(GL_TRUE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    ResetWorld(ClientWidth, ClientHeight);
    if (Inp) Inp->Initialise();
    return true;
}

// The pictures take a moment to load: until then the child sees the empty
// playfield in its start colours, never a black window.
void ShowEmptyPlayfield() {
    FlushDrawing();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    SetupScene();
    DrawBackground();
    FlushDrawing();
    SwapBuffersHook();
}

bool StartGame() {
    InitGLState();
    SharedQuadric = gluNewQuadric();
    ShowEmptyPlayfield();
    return InitGame();
}
