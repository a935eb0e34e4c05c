// The shaders as a browser's WebGL runs them: the same world drawn in an
// OpenGL ES 2.0 context (GLSL ES 1.00, no old pipeline, framebuffers from
// the core) and in a desktop one, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Random.h"
#include "core/World.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "game/Unit1.h"
#include "graphics/GlContext.h"
#include "graphics/ScaledField.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitZnaki.h"
#include "tests/support/WorldFixture.h"
#include "tools/offscreen/OffscreenGl.h"

namespace {

// Both contexts get this one size, so their pixel buffers match byte for byte in layout. At 800 by
// 450 the world is 800 by 450 units too.
constexpr int32_t Width = 800, Height = 450;

class GlesTest : public WorldTest {};

// Puts many kinds of object on screen at once, placed by the random generator, so the caller seeds
// it first. The world is built once and both contexts draw that same one.
void BusyWorld() {
    for (bool& on : EffectOn) on = true;
    for (int i = 0; i < 10; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
        TZnak::CreateRandom();
        TKulka::CreateRandom();
        TRybka::CreateRandom();
        TRobak::CreateRandom();
    }
    for (int i = 0; i < 3; ++i) TWaz::CreateRandom(Random(30) + 10, true);
    // Counts through the shape constants, so it relies on their being consecutive from
    // ShapeRectangle to ShapeDisk.
    for (int32_t shape = ShapeRectangle; shape <= ShapeDisk; ++shape)
        for (int i = 0; i < 5; ++i)
            TParticle::Create(shape, Random() * WorldWidth, Random() * WorldHeight, 0, 0, Random(), Random(),
                              Random(), 1 - Random() * 0.5, Random() * 20 + 4, i % 2 ? int32_t(SlotLeaf2) : -1, -1,
                              false, 0, 10);
    // The ticks run before the title timer is set, so they cannot move it on from 60.
    for (int i = 0; i < 40; ++i) ProcessTick();
    TitleTimer = 60;  // the title fading in over it
}

// Two frames, as a run draws them, at full size and at a scale where the
// field goes through a framebuffer.
std::vector<std::vector<uint8_t>> Frames(OffscreenGl& gl) {
    std::vector<std::vector<uint8_t>> frames;
    for (const double scale : {1.0, 0.5}) {
        // Only the second frame of each scale is read back. The offscreen check after each one
        // proves that the half scale really took the framebuffer path and the full scale did not.
        for (int i = 0; i < 2; ++i) {
            DrawFrame(scale);
            EndFrame();
            EXPECT_EQ(ScaledFieldOffscreen(), scale < 1);
        }
        frames.push_back(gl.ReadPixels());
    }
    return frames;
}

TEST_F(GlesTest, EsDrawsWhatDesktopDraws) {
    ASSERT_TRUE(std::filesystem::exists("dane/font.tga")) << "run from the build folder";
    SwapBuffersHook = [] {};
    OffscreenGl desktop(Width, Height);
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    SetWindowSize(Width, Height);
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(CurrentDrawingPath(), DrawingPath::Shaders);
    // Seeded after StartGame, so that any draws made while starting up do not shift the world
    // built below.
    RandomSeed(47);
    ResetWorld(ClientWidth, ClientHeight);
    BusyWorld();
    const auto want = Frames(desktop);

    OffscreenGl es(Width, Height, OffscreenGl::Api::Es2);
    ASSERT_TRUE(es.Ok()) << es.Error();
    // Shaders and textures belong to the context they were made in, so the GL state and the
    // pictures are set up again for this one. No tick runs between the two sets of frames, which
    // leaves the world as the desktop context drew it.
    InitGLState();
    ASSERT_EQ(DrawingDescription().rfind("shaders, OpenGL ES ", 0), 0u) << DrawingDescription();
    ASSERT_TRUE(LoadPictures());
    const auto got = Frames(es);
    ASSERT_EQ(got.size(), want.size());
    for (size_t f = 0; f < got.size(); ++f) {
        SCOPED_TRACE(f == 0 ? "full size" : "scaled");
        ASSERT_EQ(got[f].size(), want[f].size());
        int beyond = 0, painted = 0;
        // Four bytes make a pixel, and its largest channel difference decides: 200 against 202
        // passes, 200 against 203 counts as beyond.
        for (size_t i = 0; i < got[f].size(); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(got[f][i + c]) - int(want[f][i + c])));
            beyond += most > 2;
            painted += want[f][i] + want[f][i + 1] + want[f][i + 2] > 0;
        }
        EXPECT_EQ(beyond, 0);

        // More than 180000 of the 360000 pixels must be other than black in the desktop picture.
        EXPECT_GT(painted, Width * Height / 2);  // not two blank pictures alike
    }
}

}  // namespace
