// The fly's drawing, read back from pixels, with a known sheet standing in for
// the icon sheet: the wing cell (61) holds a red dot at its middle, the body
// cell (62) a green one; everything else is transparent.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "creatures/UnitMuchy.h"
#include "graphics/Batch.h"
#include "graphics/UnitTex.h"
#include "objects/UnitParticles.h"
#include "core/Numeric.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

constexpr double Deg = std::numbers::pi / 180;
constexpr int32_t Cell = 32, Dot = 4;  // texels; the dot is 8 x 8 around the middle

class FlyDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glGenTextures(1, &texture_);
        MakeSheet(false);
        saved_ = TextureSlots[SlotIcons];
        TextureSlots[SlotIcons] = texture_;
        BeginFrame();
    }
    // fullWing: the whole wing cell is red, not just its dot.
    void MakeSheet(bool fullWing) {
        std::vector<uint8_t> texels;
        // Rows bottom first: cells 56..63 are the first Cell rows.
        for (int32_t y = 0; y < 8 * Cell; ++y)
            for (int32_t x = 0; x < 8 * Cell; ++x) {
                const int32_t cell = (7 - y / Cell) * 8 + x / Cell;
                const bool dot = std::abs(x % Cell - Cell / 2 + 0.5) < Dot &&
                                 std::abs(y % Cell - Cell / 2 + 0.5) < Dot;
                const bool wing = cell == 61 && (dot || fullWing), body = cell == 62 && dot;
                texels.insert(texels.end(), {uint8_t(wing ? 200 : 0), uint8_t(body ? 200 : 0), 0,
                                             uint8_t(wing || body ? 255 : 0)});
            }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8 * Cell, 8 * Cell, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override {
        TextureSlots[SlotIcons] = saved_;
        glDeleteTextures(1, &texture_);
        GlTest::TearDown();
    }

    // A fly of Size 40 at the middle of the field, alone in the list. With
    // Size 40 a sprite spans 80 pixels and its dot 20.
    static TMucha* PlaceFly(double tilt, double phase) {
        MuchyList.Clear();
        TMucha* f = TMucha::Create(400, 225, 0, 0, 40);
        f->Tilt = tilt;
        f->Phase = phase;
        f->ColorR = 0.5, f->ColorG = 1, f->ColorB = 1;
        return f;
    }
    // What shows at (x, y) in world units: 'w' wing, 'b' body, '.' nothing.
    static char At(double x, double y) {
        const auto p = Pixel(RoundInt(x), RoundInt(y));
        if (p.r > 80 && p.g < 20) return 'w';
        if (p.g > 150 && p.r < 20) return 'b';
        if (p.r == 0 && p.g == 0 && p.b == 0) return '.';
        return '?';
    }

    GLuint texture_ = 0, saved_ = 0;
};

TEST_F(FlyDrawingTest, MirroredWingsBeatTogetherAroundTheBodyAndTiltWithIt) {
    struct Case {
        double tilt, phase;
    };
    // sin(Phase) 0, 1 and -1: the wings stand at -15, 25 and -55 degrees.
    const Case cases[] = {{0, 0},  {0, std::numbers::pi / 2},  {0, -std::numbers::pi / 2},
                          {90, 0}, {-24, std::numbers::pi / 2}, {30, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " phase " << c.phase);
        PlaceFly(c.tilt, c.phase);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderMuchy();
        FlushDrawing();  // the blending it left is OpenGL's from here on
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        const double beat = (40 * std::sin(c.phase) - 15) * Deg, t = c.tilt * Deg;
        // The left wing's middle before the tilt, and its mirror image.
        const double lx = -36 * std::cos(beat), ly = -36 * std::sin(beat);
        for (double side : {1.0, -1.0}) {
            const double x = side * lx, y = ly;
            const double wx = 400 + x * std::cos(t) - y * std::sin(t);
            const double wy = 225 + x * std::sin(t) + y * std::cos(t);
            EXPECT_EQ(At(wx, wy), 'w') << "side " << side << " at " << wx << "," << wy;
            // The dot is 20 pixels wide: 15 away is off it.
            EXPECT_EQ(At(wx + 15, wy + 15), '.') << "side " << side;
        }
        EXPECT_EQ(At(400, 225), 'b');
        // Tinted by the fly's colour: red 200 x 0.5, green 200 x 1.
        const auto body = Pixel(400, 225);
        EXPECT_NEAR(body.g, 200, 2);
        const double x = lx, y = ly;
        const auto wing = Pixel(RoundInt(400 + x * std::cos(t) - y * std::sin(t)),
                                RoundInt(225 + x * std::sin(t) + y * std::cos(t)));
        EXPECT_NEAR(wing.r, 100, 2);
    }
}

TEST_F(FlyDrawingTest, TheBodyIsDrawnOverTheWings) {
    // Whole wing squares reach over the middle, where the body's dot is.
    MakeSheet(true);
    PlaceFly(0, 0);
    RenderMuchy();
    EXPECT_EQ(At(400, 225), 'b');
    EXPECT_EQ(At(415, 225), 'w');
    EXPECT_EQ(At(385, 225), 'w');
}

}  // namespace
