// What the program does itself where it once asked GLU, and the batch's
// 16-bit runs: held to what GLU and the immediate path give, pixel for pixel.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

// Every level of a texture as OpenGL holds it, RGBA.
std::vector<std::vector<uint8_t>> Levels(GLuint texture) {
    std::vector<std::vector<uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The loop carries no level count. A level the texture lacks reports a size of 0, and w and h
    // begin at 0 on each pass, so they also stay 0 if OpenGL refuses the query. An empty texture
    // gives an empty list.
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0) break;
        levels.emplace_back(size_t(w) * size_t(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return levels;
}

// The reference chain: GLU fills a throwaway texture, Levels reads it back and leaves nothing
// bound, and the texture is deleted before the copy is returned. It needs the fixture's context to
// be current.
std::vector<std::vector<uint8_t>> GluLevels(const TgaImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Picture rows are packed without padding. A 24-bit level 2 pixels wide has rows of 6 bytes,
    // which the default alignment of 4 would read as 8. The setting stays on afterwards, and the
    // uploads made by hand in the mipmap test rely on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, image.BitsPerPixel == 24 ? 3 : 4, image.Width, image.Height,
                                image.Format, GL_UNSIGNED_BYTE, image.Pixels.data()),
              0);
    auto levels = Levels(texture);
    glDeleteTextures(1, &texture);
    return levels;
}

class SubmissionTest : public GlTest {
protected:
    // The switch is global and outlives a test. Restoring it here covers the disk test, which
    // turns it off and never back on, and a test that stops early at a failed ASSERT.
    void TearDown() override {
        BatchedDrawing = true;
        GlTest::TearDown();
    }
};

TEST_F(SubmissionTest, MipmapsAreTheOnesGluBuilds) {
    // The program's mipmapped pictures, and small ones of odd shapes: wide,
    // tall (whose levels go on halving one side alone) and 24-bit.
    struct Case {
        std::string name;
        int32_t slot;
    };
    for (const Case& c : {Case{"lisc1_bw.tga", SlotLeaf1}, Case{"rybki.tga", SlotFish}, Case{"pestki.tga", SlotSeeds}}) {
        SCOPED_TRACE(c.name);
        TgaImage image;
        ASSERT_TRUE(LoadTga(image, "dane/" + c.name));
        const auto ours = Levels(TextureSlots[c.slot]);
        const auto glu = GluLevels(image);
        // This must stop the test on a mismatch, because the loop below indexes both chains by the
        // length of ours.
        ASSERT_EQ(ours.size(), glu.size());
        for (size_t level = 0; level < ours.size(); ++level) EXPECT_TRUE(ours[level] == glu[level]) << "level " << level;
    }
    std::mt19937 random(46);
    // All sides are powers of two, as gluBuild2DMipmaps would rescale others first. 16 x 2 goes 8
    // x 1, 4 x 1, 2 x 1, 1 x 1, five levels in all; 2 x 32 has six.
    for (const auto& [w, h, bits] :
         {std::tuple{16, 2, 32}, std::tuple{2, 32, 32}, std::tuple{8, 8, 24}, std::tuple{1, 4, 32}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " x " + std::to_string(bits));
        TgaImage image;
        image.Width = w;
        image.Height = h;
        image.BitsPerPixel = uint32_t(bits);
        image.Format = bits == 24 ? GL_RGB : GL_RGBA;
        image.Pixels.resize(size_t(w) * size_t(h) * size_t(bits / 8));
        for (uint8_t& p : image.Pixels) p = uint8_t(random());
        const auto glu = GluLevels(image);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (GLint level = 0;; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GLint(image.Format), image.Width, image.Height, 0, image.Format,
                         GL_UNSIGNED_BYTE, image.Pixels.data());
            // Checked after the upload, so that the 1 x 1 level is sent too and is never halved.
            // Each level is made from the one before it, so a rounding difference would carry on
            // down the chain.
            if (image.Width == 1 && image.Height == 1) break;
            image = HalvePicture(image);
        }
        const auto ours = Levels(texture);
        glDeleteTextures(1, &texture);
        ASSERT_EQ(ours.size(), glu.size());
        for (size_t level = 0; level < ours.size(); ++level) EXPECT_TRUE(ours[level] == glu[level]) << "level " << level;
    }
}

// The immediate path's disk is the one gluDisk drew, wherever it lies and
// whatever its size, textured or not.
TEST_F(SubmissionTest, ImmediateDiskIsGluDisk) {
    // The quadric keeps GLU's defaults, under which gluDisk sends no texture coordinates. In the
    // textured case its whole disk therefore samples the texture at the current coordinate.
    GLUquadric* quadric = gluNewQuadric();
    BatchedDrawing = false;
    for (const auto& [x, y, r, slot] : {std::tuple{400.0, 225.0, 100.0, -1}, std::tuple{13.3, 7.9, 31.7, -1},
                                         std::tuple{790.0, 440.0, 60.0, int32_t(SlotLeaf2)},
                                         std::tuple{200.5, 300.25, 2.4, -1}}) {
        SCOPED_TRACE(std::to_string(r));
        std::vector<uint8_t> frames[2];
        for (int way = 0; way < 2; ++way) {
            BeginFrame();
            SetBlending(true);
            // With an opacity of 0.7 a pixel painted twice or missed where two slices meet would
            // change the picture, so the exact comparison also covers the seams.
            SetColor(0.8, 0.6, 0.4, 0.7);
            PushModel();
            MoveBy(x, y);
            TurnBy(17);
            if (way == 0) {
                DrawShape(ShapeDisk, 0, slot, r, r);
            } else {
                if (slot >= 0) BindTextureSlot(slot);
                gluDisk(quadric, 0, r, 20, 1);
                if (slot >= 0) UnbindTexture();
            }
            PopModel();
            SetBlending(false);
            frames[way] = Gl->ReadPixels();
        }
        EXPECT_TRUE(frames[0] == frames[1]);
    }
    gluDeleteQuadric(quadric);
}

// Runs hold 16-bit indices: a frame of far more vertices than one run may
// hold, and a primitive too big for any run, cut at the field's edge, draw
// as the immediate path draws them.
TEST_F(SubmissionTest, FramesBeyondSixteenBitIndicesDrawAsImmediately) {
    std::mt19937 random(4646);
    std::uniform_real_distribution<double> unit(0, 1);
    struct Quad {
        double x, y, w, h, r, g, b, a;
    };
    // Four corners each make 120,000 vertices, while 16-bit indices reach only 65,536, so the
    // batch has to split them. The list is drawn up once, before either way draws, so that both
    // get the same quads.
    std::vector<Quad> quads(30000);
    // Corners start from -10, so some quads cross the field's edge. Opacity runs from 0.5 to 1, so
    // overlapping quads drawn in another order would blend to other colours.
    for (Quad& q : quads) q = {unit(random) * 820 - 10, unit(random) * 470 - 10, unit(random) * 6 + 1, unit(random) * 6 + 1,
                               unit(random), unit(random), unit(random), unit(random) * 0.5 + 0.5};
    std::vector<uint8_t> frames[2];
    for (int way = 0; way < 2; ++way) {
        BatchedDrawing = way == 0;
        BeginFrame();
        SetBlending(true);
        for (const Quad& q : quads) {
            SetColor(q.r, q.g, q.b, q.a);
            BeginPrimitive(Primitive::Quads, -1);
            Vertex(q.x, q.y);
            Vertex(q.x + q.w, q.y);
            Vertex(q.x + q.w, q.y + q.h);
            Vertex(q.x, q.y + q.h);
            EndPrimitive();
        }
        // 12,000 corners round a centre near the right edge: cut there.
        SetColor(0.2, 0.9, 0.3, 0.6);
        BeginPrimitive(Primitive::Polygon, int32_t(SlotLeaf3));
        for (int i = 0; i < 12000; ++i) {
            const double angle = 2 * 3.14159265358979 * i / 12000;
            TexCoord(0.5 + 0.5 * std::sin(angle), 0.5 + 0.5 * std::cos(angle));
            Vertex(760 + 150 * std::sin(angle), 200 + 150 * std::cos(angle));
        }
        EndPrimitive();
        SetBlending(false);
        frames[way] = Gl->ReadPixels();
    }
    BatchedDrawing = true;
    int beyond = 0;
    // Channels may differ by up to 2 here, where the disks must match exactly. Counting them gives
    // one failure with a total instead of one for each channel.
    for (size_t i = 0; i < frames[0].size(); ++i) beyond += std::abs(int(frames[0][i]) - int(frames[1][i])) > 2;
    EXPECT_EQ(beyond, 0);
}

}  // namespace
