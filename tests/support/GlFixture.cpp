#include "tests/support/GlFixture.h"

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/Batch.h"
#include "graphics/GlContext.h"
#include "graphics/Scene.h"
#include "core/Host.h"
#include "game/Unit1.h"
#include "core/World.h"
#include "game/Kinds.h"

OffscreenGl* GlTest::Gl = nullptr;

void GlTest::SetUpTestSuite() {
    if (Gl) return;
    Gl = new OffscreenGl(Width, Height);  // lives until the process ends
    ASSERT_TRUE(Gl->Ok()) << Gl->Error();
    SetWindowSize(Width, Height);
    // The pictures are found as the program finds them: dane/ in the
    // current directory (CTest runs us in the build folder).
    ASSERT_TRUE(std::filesystem::exists("dane/font.tga")) << "run from the build folder";
    ASSERT_TRUE(StartGame());
    // CTest runs every drawing test once for each way of drawing.
    const char* fixed = std::getenv("MIGOTEK_FIXED_FUNCTION");
    const bool wantFixed = fixed && std::string(fixed) == "1";
    ASSERT_EQ(CurrentDrawingPath(), wantFixed ? DrawingPath::FixedFunction : DrawingPath::Shaders)
        << DrawingDescription();
}

void GlTest::SetUp() {
    ASSERT_TRUE(Gl && Gl->Ok());
    // A test that drew without reading leaves its drawing pending; it lands
    // now, before this test clears, as if drawn at once.
    FlushDrawing();
    WorldTest::SetUp();
    SetWindowSize(Width, Height);
    ResetWorld(ClientWidth, ClientHeight);
}

void GlTest::BeginFrame() {
    FlushDrawing();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    SetupScene();
}
