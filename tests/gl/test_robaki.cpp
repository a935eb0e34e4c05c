// Drawing of the worms, read back from pixels: one world unit is one pixel,
// the background is white. Bodies and shadows are checked against a known
// picture standing in for the icon sheet; legs and feelers with the real
// sheet, whose frames are also written to worms/ in the build folder to be
// looked at.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "creatures/UnitRobaki.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "core/World.h"
#include "tests/support/Frames.h"
#include "tests/support/GlFixture.h"
#include "tools/offscreen/PngWriter.h"

namespace {

class WormDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        for (int i = 0; i < 3; ++i) PaintColor[i] = PaintColorDark[i] = 1;
    }
    void TearDown() override {
        if (texture_) {
            TextureSlots[SlotIcons] = saved_;
            glDeleteTextures(1, &texture_);
        }
        GlTest::TearDown();
    }

    // An 8 x 8 sheet of 16-texel cells, all clear but the three bodies:
    // cell 54 red, 55 green, 56 blue, opaque to their edges.
    void UseBodySheet() {
        constexpr int32_t C = 16, N = 8 * C;
        std::vector<uint8_t> texels;
        // Rows bottom first: cell row r lies at texel rows N - C (r + 1) ...
        for (int32_t y = 0; y < N; ++y)
            for (int32_t x = 0; x < N; ++x) {
                const int32_t cell = (N - 1 - y) / C * 8 + x / C;
                const uint8_t r = cell == 54 ? 255 : 0, g = cell == 55 ? 255 : 0,
                              b = cell == 56 ? 255 : 0;
                texels.insert(texels.end(), {r, g, b, uint8_t(r || g || b ? 255 : 0)});
            }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, N, N, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        saved_ = TextureSlots[SlotIcons];
        TextureSlots[SlotIcons] = texture_;
    }

    // A worm of the kind (0..2 in WormKinds) heading up, untinted.
    static TRobak* WormAt(size_t kind, double x, double y, double size) {
        TRobak* w = TRobak::Create(size, x, y);
        const TWormKind& k = WormKinds[kind];
        w->Cell = k.Cell;
        w->HasFeelers = k.HasFeelers;
        w->BigHindLegs = k.BigHindLegs;
        w->Pace = k.Pace;
        w->BodyScale = k.BodyScale;
        w->ColorR = w->ColorG = w->ColorB = 1;
        w->Heading = 0;
        w->Phase = 0;
        w->Flutter = 0;
        return w;
    }
    void Draw() {
        BeginFrame();
        glEnable(GL_COLOR_MATERIAL);
        DrawBackground();
        RenderRobaki();
    }
    std::vector<uint8_t> Frame() {
        Draw();
        return Gl->ReadPixels();
    }
    static void Save(const std::string& name, const std::vector<uint8_t>& rgba) {
        std::filesystem::create_directories("worms");
        EXPECT_TRUE(WritePng("worms/" + name + ".png", rgba, Width, Height));
    }
    static bool Near(OffscreenGl::Rgba p, double r, double g, double b) {
        // The light leaves nine tenths of the blue.
        return std::abs(p.r - r * 255) <= 3 && std::abs(p.g - g * 255) <= 3 &&
               std::abs(p.b - b * 0.9 * 255) <= 3;
    }

    GLuint texture_ = 0, saved_ = 0;
};

TEST_F(WormDrawingTest, EachKindShowsItsBodyCellAtItsScaleOverItsShadow) {
    UseBodySheet();
    struct Case {
        size_t kind;
        double r, g, b, half;  // the body's colour and drawn half-size
    };
    // Size 20: kinds 1 and 2 draw a body of half-size 20, kind 3 of 26.
    const Case cases[] = {{0, 0, 0, 1, 20}, {1, 0, 1, 0, 20}, {2, 1, 0, 0, 26}};
    for (const Case& c : cases) {
        RobakiList.Clear();
        WormAt(c.kind, 400, 225, 20);
        Draw();
        const int32_t in = int32_t(c.half) - 2, out = int32_t(c.half) + 2;
        EXPECT_TRUE(Near(Pixel(400, 225), c.r, c.g, c.b)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400 + in, 225 + in), c.r, c.g, c.b)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400 - in, 225 - in), c.r, c.g, c.b)) << c.kind;
        // The shadow, 4 right and 4 down, shows beside the body on the right
        // and below it, at 0.2 black over white; nothing on the left or above.
        EXPECT_TRUE(Near(Pixel(400 + out, 225), 0.8, 0.8, 0.8)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400, 225 - out), 0.8, 0.8, 0.8)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400 + int32_t(c.half) + 6, 225), 1, 1, 1)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400 - out, 225), 1, 1, 1)) << c.kind;
        EXPECT_TRUE(Near(Pixel(400, 225 + out), 1, 1, 1)) << c.kind;
    }
}

TEST_F(WormDrawingTest, TheBodyTurnsWithTheHeadingAndTakesTheTint) {
    UseBodySheet();
    TRobak* w = WormAt(1, 400, 225, 20);  // green body, half-size 20
    w->ColorG = 0.5;
    Draw();
    EXPECT_TRUE(Near(Pixel(400, 225), 0, 0.5, 0));
    EXPECT_TRUE(Near(Pixel(400, 225 + 25), 1, 1, 1));
    // Turned by 45 degrees its corner points up, 28 above the centre.
    w->Heading = 45;
    Draw();
    EXPECT_TRUE(Near(Pixel(400, 225 + 25), 0, 0.5, 0));
    EXPECT_TRUE(Near(Pixel(400 + 17, 225 + 17), 1, 1, 1));
}

TEST_F(WormDrawingTest, LegsSwingWithThePhaseAndOnlyTheFirstKindTwitchesItsFeelers) {
    // The three kinds side by side, big, on the real sheet.
    std::vector<TRobak*> worms;
    for (size_t k = 0; k < 3; ++k) worms.push_back(WormAt(k, 150 + 250 * double(k), 225, 40));
    const std::vector<uint8_t> still = Frame();
    Save("kinds", still);
    // Every kind draws something around its body: legs on both sides.
    for (size_t k = 0; k < 3; ++k) {
        const int32_t x = 150 + 250 * int32_t(k);
        const std::vector<uint8_t> white(still.size(), 255);
        EXPECT_GT(ChangedPixels(still, white, Width, Height, x - 90, x - 45, 150, 300), 100) << k;
        EXPECT_GT(ChangedPixels(still, white, Width, Height, x + 45, x + 90, 150, 300), 100) << k;
    }

    for (TRobak* w : worms) w->Phase = 90;
    const std::vector<uint8_t> swung = Frame();
    Save("swung", swung);
    for (size_t k = 0; k < 3; ++k) {
        const int32_t x = 150 + 250 * int32_t(k);
        EXPECT_GT(ChangedPixels(still, swung, Width, Height, x - 120, x + 120, 100, 350), 200) << k;
    }

    for (TRobak* w : worms) w->Flutter = 40;
    const std::vector<uint8_t> twitched = Frame();
    for (size_t k = 0; k < 3; ++k) {
        const int32_t x = 150 + 250 * int32_t(k);
        const int changed = ChangedPixels(swung, twitched, Width, Height, x - 120, x + 120, 0, Height);
        if (WormKinds[k].HasFeelers)
            EXPECT_GT(changed, 50) << k;
        else
            EXPECT_EQ(changed, 0) << k;
    }

    // Headings: the three kinds crawling left, down and right.
    for (size_t k = 0; k < 3; ++k) worms[k]->Heading = 90 + 90 * double(k);
    Save("turned", Frame());
}

TEST_F(WormDrawingTest, RenderingLeavesBlendingOffAndColourMaterialOn) {
    WormAt(0, 300, 200, 10);
    glDisable(GL_COLOR_MATERIAL);
    BeginFrame();
    RenderRobaki();
    FlushDrawing();  // the blending it left is OpenGL's from here on
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
}

}  // namespace
