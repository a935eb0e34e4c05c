// A ball's drawing, read back from pixels, with a plain white picture
// standing in for the icon sheet: the sprite is then a square of its tint
// (give or take the scene's light).
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/UnitTex.h"
#include "objects/UnitKulki.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

class BallDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const std::vector<uint8_t> white(8 * 8 * 4, 255);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        saved_ = TextureSlots[SlotIcons];
        TextureSlots[SlotIcons] = texture_;
    }
    void TearDown() override {
        TextureSlots[SlotIcons] = saved_;
        glDeleteTextures(1, &texture_);
        GlTest::TearDown();
    }
    static TKulka* PlaceBall() {
        TKulka* b = TKulka::Create(400, 225, 0, 0);
        b->Size = 40;
        b->Angle = 0;
        b->ColorR = 0.9, b->ColorG = 0.6, b->ColorB = 0.2;
        b->Alpha = 1;
        return b;
    }
    static void ExpectColour(int32_t x, int32_t y, double r, double g, double b) {
        const auto p = Pixel(x, y);
        EXPECT_NEAR(p.r, r * 255, 6) << x << "," << y;
        EXPECT_NEAR(p.g, g * 255, 6) << x << "," << y;
        EXPECT_NEAR(p.b, b * 255, 6) << x << "," << y;
    }

    GLuint texture_ = 0, saved_ = 0;
};

TEST_F(BallDrawingTest, TheTintedSpriteLiesOverAShadowFiveDownAndRight) {
    PlaceBall();
    BeginFrame();
    const auto bg = Pixel(470, 170);  // away from both squares
    BeginFrame();
    RenderKulki();
    FlushDrawing();  // the blending it left is OpenGL's from here on
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ExpectColour(400, 225, 0.9, 0.6, 0.2);
    ExpectColour(438, 187, 0.9, 0.6, 0.2);  // the sprite's lower-right corner
    // The shadow shows beyond the sprite only below and to the right: 80% of
    // the background.
    for (const auto& [x, y] : {std::pair{442, 186}, std::pair{420, 183}}) {
        const auto p = Pixel(x, y);
        EXPECT_NEAR(p.g, bg.g * 0.8, 3) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{357, 225}, std::pair{400, 267}}) {
        const auto p = Pixel(x, y);
        EXPECT_NEAR(p.g, bg.g, 3) << x << "," << y;
    }
}

TEST_F(BallDrawingTest, TheSpriteTurnsWithTheAngle) {
    TKulka* b = PlaceBall();
    b->Angle = 45;
    BeginFrame();
    RenderKulki();
    // A square turned by 45 degrees reaches 40 * sqrt(2) to the side, and
    // leaves its unturned corner empty.
    ExpectColour(400 + 54, 225, 0.9, 0.6, 0.2);
    const auto p = Pixel(400 + 37, 225 + 37);
    EXPECT_GT(std::abs(p.r - int(0.9 * 255)), 20);
}

TEST_F(BallDrawingTest, UnderThePointerTheBallPulsesAtFullOpacity) {
    TKulka* b = PlaceBall();
    b->Alpha = 0.5;
    b->UnderCursor = true;
    FrameCount = 8;  // sin(1.6) is nearly 1: every component less 0.4, 0.2 stops at 0
    BeginFrame();
    RenderKulki();
    const double pulse = 0.4 * std::sin(1.6);
    ExpectColour(400, 225, 0.9 - pulse, 0.6 - pulse, 0);
}

}  // namespace
