// The playfield drawn at a lower resolution and scaled up: the same picture
// at a coarser grain, the panel, the title and the cursor drawn sharp on top,
// and OpenGL left so that the next exact frame is exactly as before; both
// through an off-screen framebuffer and by copying from the back buffer,
// magnified from a texture of exactly the field's size or of powers of two.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/Items.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "core/World.h"
#include "creatures/UnitMuchy.h"
#include "creatures/UnitRybki.h"
#include "game/FrameLoop.h"
#include "game/Kinds.h"
#include "graphics/Batch.h"
#include "graphics/ScaledField.h"
#include "graphics/Scene.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitZnaki.h"
#include "panel/ControlPanel.h"
#include "tests/support/GlFixture.h"

namespace {

class ScaledFieldTest : public GlTest {
protected:
    void TearDown() override {
        FramebuffersAllowed = true;
        AnySizeTexturesAllowed = true;
        GlTest::TearDown();
    }
    static std::vector<uint8_t> Frame(double scale) {
        DrawFrame(scale);
        return Gl->ReadPixels();
    }
};

struct Difference {
    int Beyond2 = 0;
    double MeanAbs = 0;   // over every channel of every pixel
    double MeanSigned = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    double abs = 0, sum = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int e = int(a[i + c]) - int(b[i + c]);
            most = std::max(most, std::abs(e));
            abs += std::abs(e);
            sum += e;
        }
        d.Beyond2 += most > 2;
    }
    d.MeanAbs = abs / double(a.size() / 4 * 3);
    d.MeanSigned = sum / double(a.size() / 4 * 3);
    return d;
}

void OpenPanelWithATool() {
    PanelState.PanelSlide = 0;
    PanelState.OptionRowShown = true;
    PanelState.PanelHeight = 80;
    PanelState.OpenItem = 1;
    PanelState.HoveredItem = 1;
    CurrentTool = 10;
    MouseX = 300;
    MouseY = 200;
}

TEST_F(ScaledFieldTest, OverAFlatFieldOnlyTheFieldsGrainCouldDiffer) {
    // One colour top and bottom: scaled or not, the field is the same, so
    // the title, the panel and the cursor over it must be exactly the same.
    for (float* c : {PaintColor, PaintColorDark}) c[0] = 0.3f, c[1] = 0.5f, c[2] = 0.2f;
    TitleTimer = 200;
    OpenPanelWithATool();
    const std::vector<uint8_t> exact = Frame(1);
    for (const bool framebuffer : {true, false}) {
        SCOPED_TRACE(framebuffer ? "framebuffer" : "copied");
        FramebuffersAllowed = framebuffer;
        for (const double scale : {0.75, 0.5, 0.25}) {
            const std::vector<uint8_t> scaled = Frame(scale);
            EXPECT_EQ(ScaledFieldOffscreen(), framebuffer);
            EXPECT_EQ(Compare(exact, scaled).Beyond2, 0) << scale;
        }
    }
}

TEST_F(ScaledFieldTest, ABusyFieldKeepsItsPictureAtACoarserGrainAndTheNextExactFrameIsExact) {
    RandomSeed(5);
    for (bool& on : EffectOn) on = true;
    for (int32_t& amount : EffectAmount) amount = 300;
    for (int i = 0; i < 10; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
        TZnak::CreateRandom()->GrowTimer = 0;
        TKulka::CreateRandom();
        TRybka::CreateRandom();
        TMucha::CreateRandom();
    }
    for (int i = 0; i < 30; ++i) ProcessTick();
    TitleTimer = 0;
    OpenPanelWithATool();
    const std::vector<uint8_t> exact = Frame(1);
    for (const bool framebuffer : {true, false}) {
        SCOPED_TRACE(framebuffer ? "framebuffer" : "copied");
        FramebuffersAllowed = framebuffer;
        for (const double scale : {0.75, 0.5}) {
            const Difference d = Compare(exact, Frame(scale));
            // Coarser: edges blur...
            EXPECT_GT(d.Beyond2, Width * Height / 100) << scale;
            // ...but the colours stay where they were.
            EXPECT_LT(d.MeanAbs, 8) << scale;
            EXPECT_LT(std::abs(d.MeanSigned), 1) << scale;
        }
        // Nothing of the scaled frame is left in OpenGL's state.
        EXPECT_EQ(Compare(exact, Frame(1)).Beyond2, 0);
    }
}

TEST_F(ScaledFieldTest, TheMagnifiedFieldReachesEveryEdgeAndKeepsItsHalvesInPlace) {
    // A field red on the left half, blue on the right: magnified, every
    // pixel of the window's edges is one of the two (nothing beyond the
    // field is blended in), and the change from red to blue is centred where
    // it was drawn (no shift by half a texel of the small field).
    constexpr int Red[3] = {200, 40, 40}, Blue[3] = {40, 40, 200};
    const auto quad = [](double x0, double x1, const int* c) {
        glColor3ub(GLubyte(c[0]), GLubyte(c[1]), GLubyte(c[2]));
        glBegin(GL_QUADS);
        glVertex2d(x0, 0);
        glVertex2d(x1, 0);
        glVertex2d(x1, WorldHeight);
        glVertex2d(x0, WorldHeight);
        glEnd();
    };
    const auto near = [](const uint8_t* p, const int* c) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(p[i]) - c[i]) > 2) return false;
        return true;
    };
    struct Way {
        const char* Name;
        bool Framebuffer, AnySize;
    };
    for (const Way way : {Way{"framebuffer", true, true}, Way{"copied", false, true},
                          Way{"power of two", true, false}}) {
        SCOPED_TRACE(way.Name);
        FramebuffersAllowed = way.Framebuffer;
        AnySizeTexturesAllowed = way.AnySize;
        // Sizes whose halves meet on a pixel of the small field.
        for (const double scale : {0.75, 0.5, 0.25}) {
            SCOPED_TRACE(scale);
            BeginFrame();
            SetupScene();
            ASSERT_TRUE(BeginScaledField(scale));
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_LIGHTING);
            glDisable(GL_BLEND);
            quad(0, WorldWidth / 2, Red);
            quad(WorldWidth / 2, WorldWidth, Blue);
            EndScaledField();
            const std::vector<uint8_t> px = Gl->ReadPixels();
            const auto at = [&](int x, int y) { return &px[(size_t(y) * Width + size_t(x)) * 4]; };
            int edgeFaults = 0;
            for (int x = 0; x < Width; ++x)
                for (const int y : {0, Height - 1}) {
                    const uint8_t* p = at(x, y);
                    edgeFaults += !(x < Width / 2 ? near(p, Red) || x >= Width / 2 - 2 / scale
                                                  : near(p, Blue) || x < Width / 2 + 2 / scale);
                }
            for (int y = 0; y < Height; ++y) {
                edgeFaults += !near(at(0, y), Red);
                edgeFaults += !near(at(Width - 1, y), Blue);
            }
            EXPECT_EQ(edgeFaults, 0);
            // Halfway from red to blue between the two middle columns.
            for (const int y : {0, Height / 2, Height - 1}) {
                EXPECT_GT(at(Width / 2 - 1, y)[0], 120) << y;
                EXPECT_LT(at(Width / 2, y)[0], 120) << y;
            }
        }
    }
}

}  // namespace
