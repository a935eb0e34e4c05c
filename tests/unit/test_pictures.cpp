// The committed pictures in dane/ against the layout the drawing code relies
// on: sizes, depth, origin, and a picture in every cell that is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/UnitTex.h"
#include "core/Host.h"

namespace {
namespace fs = std::filesystem;

// The source tree's dane/ (CTest names it), else the copy in the build folder.
fs::path DaneDir() {
    if (const char* source = std::getenv("MIGOTEK_SOURCE_DIR")) return fs::path(source) / "dane";
    for (const char* candidate : {"dane", "../dane"})
        if (fs::exists(fs::path(candidate) / "font.tga")) return candidate;
    return "dane";
}

std::vector<std::string> Messages;
void Capture(const std::string& text, const std::string&) { Messages.push_back(text); }

struct Picture {
    TgaImage image;
    uint8_t type = 0, descriptor = 0;
};

Picture Load(const std::string& name) {
    Picture p;
    const fs::path path = DaneDir() / name;
    std::ifstream raw(path, std::ios::binary);
    char header[18] = {};
    raw.read(header, 18);
    EXPECT_TRUE(raw) << path << " is missing or short";
    p.type = uint8_t(header[2]);
    p.descriptor = uint8_t(header[17]);
    Messages.clear();
    auto saved = MessageBoxHook;
    MessageBoxHook = Capture;
    EXPECT_TRUE(LoadTga(p.image, path.string())) << path;
    MessageBoxHook = saved;
    EXPECT_TRUE(Messages.empty()) << path << ": " << (Messages.empty() ? "" : Messages[0]);
    return p;
}

// Share of pixels of cell `cell` of an n x n sheet (counted row by row from
// the top-left) whose alpha is at least `alpha`.
double Opaque(const TgaImage& image, int32_t n, int32_t cell, int alpha = 128) {
    const int32_t side = image.Width / n;
    const int32_t x0 = (cell % n) * side;
    // Rows are bottom first: the top row of cells lies at the end.
    const int32_t y0 = image.Height - (cell / n + 1) * side;
    int64_t count = 0;
    for (int32_t y = y0; y < y0 + side; ++y)
        for (int32_t x = x0; x < x0 + side; ++x)
            if (image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 4 + 3] >= alpha) ++count;
    return double(count) / (double(side) * side);
}

// Share of the picture's width and height that its opaque pixels span.
struct Span {
    double x, y;
};
Span OpaqueSpan(const TgaImage& image) {
    int32_t x0 = image.Width, x1 = -1, y0 = image.Height, y1 = -1;
    for (int32_t y = 0; y < image.Height; ++y)
        for (int32_t x = 0; x < image.Width; ++x)
            if (image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 4 + 3] >= 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return {double(x1 - x0 + 1) / image.Width, double(y1 - y0 + 1) / image.Height};
}

bool PowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(Pictures, SizesDepthAndOrigin) {
    ASSERT_TRUE(fs::exists(DaneDir() / "font.tga")) << "no pictures in " << fs::absolute(DaneDir());
    struct Case {
        const char* file;
        int32_t side;
    };
    const Case cases[] = {{"font.tga", 1024},    {"ikonki.tga", 1024},   {"rybki.tga", 1024},
                          {"lisc1_bw.tga", 512}, {"lisc2_bw.tga", 512}, {"lisc3_bw.tga", 512},
                          {"lisc4_bw.tga", 512}, {"pestki.tga", 1024}};
    int runLength = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture p = Load(c.file);
        EXPECT_TRUE(p.type == 2 || p.type == 10);
        if (p.type == 10) ++runLength;
        EXPECT_EQ(p.image.Width, c.side);
        EXPECT_EQ(p.image.Height, c.side);
        EXPECT_TRUE(PowerOfTwo(p.image.Width) && PowerOfTwo(p.image.Height));
        EXPECT_EQ(p.image.BitsPerPixel, 32u);
        // The loader never flips rows: the cells are where the drawing looks
        // for them only with the bottom-left origin.
        EXPECT_EQ(p.descriptor & 0x30, 0) << "origin not bottom-left";
    }
    // The run-length reader is used for real.
    EXPECT_GE(runLength, 1);
}

TEST(Pictures, EveryDrawnIconCellHoldsAPicture) {
    const Picture p = Load("ikonki.tga");
    ASSERT_EQ(p.image.Pixels.size(), size_t(1024 * 1024 * 4));
    std::vector<int32_t> cells;
    for (int32_t c = 0; c <= 14; ++c) cells.push_back(c);
    for (int32_t c = 16; c <= 31; ++c) cells.push_back(c);
    for (int32_t c = 54; c <= 59; ++c) cells.push_back(c);
    for (int32_t c : {61, 62, 63}) cells.push_back(c);
    for (int32_t c : cells) EXPECT_GT(Opaque(p.image, 8, c), 0.02) << "cell " << c;
}

TEST(Pictures, FontHasAGlyphInEveryCellButTheLast) {
    const Picture p = Load("font.tga");
    ASSERT_EQ(p.image.Pixels.size(), size_t(1024 * 1024 * 4));
    // The full stop is the smallest glyph: about 2 % of its cell.
    for (int32_t c = 0; c <= 62; ++c) EXPECT_GT(Opaque(p.image, 8, c), 0.01) << "cell " << c;
    // Cell 63 is the "no character" cell: nothing at all in it.
    EXPECT_EQ(Opaque(p.image, 8, 63, 1), 0.0);
}

TEST(Pictures, FourFishAndWholeLeaves) {
    const Picture fish = Load("rybki.tga");
    ASSERT_EQ(fish.image.Pixels.size(), size_t(1024 * 1024 * 4));
    for (int32_t c = 0; c < 4; ++c) EXPECT_GT(Opaque(fish.image, 2, c), 0.02) << "fish " << c;
    for (const char* leaf : {"lisc1_bw.tga", "lisc2_bw.tga", "lisc3_bw.tga", "lisc4_bw.tga"}) {
        const Picture p = Load(leaf);
        ASSERT_EQ(p.image.Pixels.size(), size_t(512 * 512 * 4)) << leaf;
        // A whole leaf filling its picture; lobed leaves leave much of it clear.
        EXPECT_GT(Opaque(p.image, 1, 0), 0.3) << leaf;
        const Span span = OpaqueSpan(p.image);
        EXPECT_GE(span.x, 0.75) << leaf;
        EXPECT_GE(span.y, 0.75) << leaf;
    }
}

// Seeds are drawn 3 to 15 pixels wide: each must fill its cell, be dark
// enough to stand out of a light background and carry a dark outline, or
// it reads as a speck of dust.
TEST(Pictures, FourBoldSeeds) {
    const Picture p = Load("pestki.tga");
    ASSERT_EQ(p.image.Pixels.size(), size_t(1024 * 1024 * 4));
    const int32_t side = 512;
    for (int32_t c = 0; c < 4; ++c) {
        SCOPED_TRACE("seed " + std::to_string(c));
        EXPECT_GT(Opaque(p.image, 2, c), 0.3);
        const int32_t x0 = (c % 2) * side, y0 = p.image.Height - (c / 2 + 1) * side;
        int64_t opaque = 0, dark = 0, rows = 0;
        int32_t top = side, bottom = -1;
        for (int32_t y = 0; y < side; ++y) {
            bool any = false;
            for (int32_t x = 0; x < side; ++x) {
                const uint8_t* px = &p.image.Pixels[(size_t(y0 + y) * size_t(p.image.Width) + size_t(x0 + x)) * 4];
                if (px[3] < 128) continue;
                any = true;
                ++opaque;
                if (0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2] < 100) ++dark;
            }
            if (any) top = std::min(top, y), bottom = std::max(bottom, y), ++rows;
        }
        // Nearly the whole height of the drawn square, in one piece.
        EXPECT_GE(bottom - top + 1, side * 85 / 100);
        EXPECT_EQ(rows, bottom - top + 1);
        EXPECT_GE(double(dark) / double(opaque), 0.12);
        // Clear of the cell's edges: nothing of a neighbour is drawn with it.
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, side - 1);
    }
}

}  // namespace
