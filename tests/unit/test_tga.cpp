// The TGA reader on small files written by the tests.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "graphics/UnitTex.h"
#include "core/Host.h"

// The largest single allocation made while LargestAllocation is counting
// (the whole test program allocates through here).
namespace {
bool CountingAllocations = false;
size_t LargestAllocation = 0;
}

void* operator new(size_t size) {
    if (CountingAllocations) LargestAllocation = std::max(LargestAllocation, size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The compiler cannot see that the operator new above is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Message {
    std::string text, caption;
};
std::vector<Message> Messages;
void Capture(const std::string& text, const std::string& caption) { Messages.push_back({text, caption}); }

// The 18 bytes before the pixels: no image ID, no colour map, bottom-left origin.
Bytes Header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth) {
    Bytes h(18, 0);
    h[2] = type;
    h[12] = uint8_t(width & 0xFF);
    h[13] = uint8_t(width >> 8);
    h[14] = uint8_t(height & 0xFF);
    h[15] = uint8_t(height >> 8);
    h[16] = depth;
    return h;
}

Bytes First(Bytes a, size_t count) {
    a.resize(count);
    return a;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TgaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "migotek-tga-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        savedHook_ = MessageBoxHook;
        MessageBoxHook = Capture;
        Messages.clear();
    }
    void TearDown() override {
        MessageBoxHook = savedHook_;
        fs::remove_all(dir_);
    }

    std::string Write(const Bytes& bytes, const std::string& name = "picture.tga") {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    fs::path dir_;
    void (*savedHook_)(const std::string&, const std::string&) = nullptr;
};

TEST_F(TgaTest, UncompressedSwapsBlueAndRed) {
    struct Case {
        const char* name;
        uint16_t width, height;
        uint8_t depth;
        Bytes data, expected;
        uint32_t format;
    };
    const Case cases[] = {
        {"24-bit 2x1", 2, 1, 24, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}, GL_RGB},
        // The alpha byte stays where it is.
        {"32-bit 2x1", 2, 1, 32, {1, 2, 3, 200, 4, 5, 6, 7}, {3, 2, 1, 200, 6, 5, 4, 7}, GL_RGBA},
        // Rows of 9 bytes: nothing pads them, and the last pixel is swapped too.
        {"24-bit 3x2", 3, 2, 24,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}, GL_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgaImage image;
        ASSERT_TRUE(LoadTga(image, Write(Header(2, c.width, c.height, c.depth) + c.data)));
        EXPECT_EQ(image.Width, c.width);
        EXPECT_EQ(image.Height, c.height);
        EXPECT_EQ(image.BitsPerPixel, c.depth);
        EXPECT_EQ(image.Format, c.format);
        EXPECT_EQ(image.Pixels, c.expected);
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TgaTest, RunLengthPackets) {
    struct Case {
        const char* name;
        uint16_t width, height;
        uint8_t depth;
        Bytes data, expected;
    };
    const Case cases[] = {
        {"131 repeats the pixel 4 times", 4, 1, 24, {131, 1, 2, 3}, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        {"2 gives 3 literal pixels", 3, 1, 24, {2, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"128 repeats once", 1, 1, 24, {128, 1, 2, 3}, {3, 2, 1}},
        {"32-bit keeps alpha", 3, 1, 32, {129, 1, 2, 3, 4, 0, 5, 6, 7, 8},
         {3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8}},
        // Rows of 3: the run fills row 0 and spills into row 1, the literal
        // packet after it finishes row 1.
        {"packets cross rows", 3, 2, 24, {131, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9},
         {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgaImage image;
        ASSERT_TRUE(LoadTga(image, Write(Header(10, c.width, c.height, c.depth) + c.data)));
        EXPECT_EQ(image.Width, c.width);
        EXPECT_EQ(image.Height, c.height);
        EXPECT_EQ(image.Format, c.depth == 24 ? uint32_t(GL_RGB) : uint32_t(GL_RGBA));
        EXPECT_EQ(image.Pixels, c.expected);
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TgaTest, EveryFailureShowsItsMessage) {
    const std::string typeMessage = "TGA file be type 2 or type 10\r\nFound=";
    struct Case {
        const char* name;
        Bytes file;
        std::string text, caption;
    };
    const Case cases[] = {
        {"empty file", {}, "Could not read file header", "ERROR"},
        {"11 header bytes", Bytes(11, 0), "Could not read file header", "ERROR"},
        {"greyscale", Header(3, 1, 1, 24) + Bytes{1, 2, 3}, typeMessage + "3", "Invalid Image"},
        {"colour-mapped", Header(1, 1, 1, 24) + Bytes{1, 2, 3}, typeMessage + "1", "Invalid Image"},
        {"type 0", Header(0, 1, 1, 24), typeMessage + "0", "Invalid Image"},
        {"5 info bytes, type 2", First(Header(2, 1, 1, 24), 17),
         "Could not read info header", "ERROR"},
        {"5 info bytes, type 10", First(Header(10, 1, 1, 24), 17),
         "Could not read info header", "ERROR"},
        {"zero width", Header(2, 0, 1, 24) + Bytes(3, 0), "Invalid texture information", "ERROR"},
        {"zero height", Header(10, 1, 0, 24) + Bytes{128, 0, 0, 0}, "Invalid texture information", "ERROR"},
        {"16 bits", Header(2, 1, 1, 16) + Bytes(2, 0), "Invalid texture information", "ERROR"},
        {"8 bits", Header(10, 1, 1, 8) + Bytes{128, 0}, "Invalid texture information", "ERROR"},
        {"huge uncompressed", Header(2, 65535, 65535, 32) + Bytes(16, 0), "Could not allocate memory for image",
         "ERROR"},
        {"huge run-length", Header(10, 65535, 65535, 24) + Bytes{255, 0, 0, 0},
         "Could not allocate memory for image", "ERROR"},
        {"short pixel data", Header(2, 2, 2, 24) + Bytes(11, 7), "Could not read image data", "ERROR"},
        {"no packet header", Header(10, 2, 1, 24) + Bytes{128, 1, 2, 3}, "Could not read RLE header", "ERROR"},
        {"short literal pixel", Header(10, 2, 1, 32) + Bytes{1, 1, 2, 3, 4, 5, 6}, "Could not read image data",
         "ERROR"},
        {"short run pixel", Header(10, 2, 1, 32) + Bytes{129, 1, 2, 3}, "Could not read from file", "ERROR"},
        {"run past the end", Header(10, 2, 1, 24) + Bytes{130, 1, 2, 3}, "Too many pixels read", "ERROR"},
        {"literals past the end", Header(10, 2, 1, 24) + Bytes{2, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         "Too many pixels read", "ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        TgaImage image;
        EXPECT_FALSE(LoadTga(image, Write(c.file)));
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text, c.text);
        EXPECT_EQ(Messages[0].caption, c.caption);
    }
}

TEST_F(TgaTest, MissingFileNamesItsPath) {
    const std::string path = (dir_ / "nie-ma.tga").string();
    TgaImage image;
    EXPECT_FALSE(LoadTga(image, path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "Cannot open the texture! " + path);
    EXPECT_EQ(Messages[0].caption, "ERROR");
}

// A 1x1 picture whose one packet asks for 128 pixels: the reader stops at the
// buffer's end (a write past it would corrupt the heap here).
TEST_F(TgaTest, RunPastTheEndStaysInsideTheBuffer) {
    for (uint8_t depth : {uint8_t(24), uint8_t(32)}) {
        SCOPED_TRACE(int(depth));
        Messages.clear();
        Bytes file = Header(10, 1, 1, depth) + Bytes{255, 9, 8, 7, 6};
        TgaImage image;
        EXPECT_FALSE(LoadTga(image, Write(file)));
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text, "Too many pixels read");
        EXPECT_EQ(image.Pixels.size(), size_t(depth / 8));
    }
}

// A file of a few dozen bytes whose header claims a huge picture fails with
// the message of its first short read, and the reader allocates no more than
// the file's bytes could fill: no gigabyte zeroed before the first read.
TEST_F(TgaTest, HugeClaimsInTinyFilesFailBeforeAllocating) {
    const Bytes runs = {255, 1, 2, 3, 4, 255, 1, 2, 3, 4, 255, 1, 2, 3, 4};
    struct Case {
        const char* name;
        Bytes file;
        std::string text;
    };
    const Case cases[] = {
        // The 37-byte file: 16000 x 16000 at 32 bits.
        {"uncompressed 32-bit", Header(2, 16000, 16000, 32) + Bytes(19, 0), "Could not read image data"},
        {"uncompressed 24-bit", Header(2, 16383, 16383, 24) + Bytes(19, 0), "Could not read image data"},
        {"run-length, cut in a run pixel", Header(10, 16000, 16000, 32) + runs + Bytes{255, 1, 2, 3},
         "Could not read from file"},
        {"run-length, cut after a packet", Header(10, 16000, 16000, 32) + runs, "Could not read RLE header"},
        {"run-length, cut in a literal", Header(10, 16383, 16383, 24) + Bytes{127, 1, 2, 3, 4, 5, 6},
         "Could not read image data"},
        // The whole file would be right for a picture of 128 pixels.
        {"run-length, one pixel more than fits", Header(10, 129, 1, 24) + Bytes{255, 1, 2, 3},
         "Could not read RLE header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        const std::string path = Write(c.file);
        const size_t bpp = c.file[16] / 8;
        const size_t body = c.file.size() - 18;
        // Raw: a byte a byte. Run-length: at best 128 pixels per header byte and pixel.
        const size_t fillable = c.file[2] == 2 ? body : body / (1 + bpp) * 128 * bpp;
        // The message and its capture take a few dozen bytes of their own.
        const size_t allowed = std::max(fillable, size_t(256));
        TgaImage image;
        LargestAllocation = 0;
        CountingAllocations = true;
        const bool loaded = LoadTga(image, path);
        CountingAllocations = false;
        EXPECT_FALSE(loaded);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text, c.text);
        EXPECT_EQ(Messages[0].caption, "ERROR");
        EXPECT_LE(LargestAllocation, allowed);
        EXPECT_LE(image.Pixels.capacity(), fillable);
    }
}

// The size check refuses only files that cannot hold the picture: bytes after
// it (a footer) and a run-length file of the fewest possible packets load.
TEST_F(TgaTest, FilesThatHoldTheirPictureLoad) {
    struct Case {
        const char* name;
        Bytes file, expected;
    };
    const Case cases[] = {
        {"uncompressed with bytes after it", Header(2, 1, 1, 24) + Bytes{1, 2, 3, 9, 9, 9, 9}, {3, 2, 1}},
        {"128 pixels in one run", Header(10, 128, 1, 24) + Bytes{255, 1, 2, 3}, Bytes(128 * 3, 0)},
        {"256 pixels in two runs", Header(10, 16, 16, 32) + Bytes{255, 1, 2, 3, 4, 255, 1, 2, 3, 4},
         Bytes(256 * 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgaImage image;
        ASSERT_TRUE(LoadTga(image, Write(c.file)));
        if (c.file[2] == 2) {
            EXPECT_EQ(image.Pixels, c.expected);
        } else {
            ASSERT_EQ(image.Pixels.size(), c.expected.size());
            const size_t bpp = image.BitsPerPixel / 8;
            for (size_t i = 0; i < image.Pixels.size(); i += bpp) {
                EXPECT_EQ(image.Pixels[i], 3);
                EXPECT_EQ(image.Pixels[i + 2], 1);
            }
        }
    }
    EXPECT_TRUE(Messages.empty());
}

// A stream that cannot tell its size (a pipe) is read as before: the reads
// alone decide.
TEST_F(TgaTest, StreamThatCannotSeekStillDecodes) {
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        {"whole picture", Header(10, 3, 2, 24) + Bytes{131, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9}, true},
        {"short picture", Header(2, 2, 2, 24) + Bytes(11, 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // A few dozen bytes fit the pipe's buffer, so one thread can do both ends.
        ASSERT_EQ(write(fds[1], c.file.data(), c.file.size()), ssize_t(c.file.size()));
        close(fds[1]);
        std::FILE* file = fdopen(fds[0], "rb");
        ASSERT_NE(file, nullptr);
        TgaImage image;
        EXPECT_EQ(ReadTga(image, file), c.loads);
        std::fclose(file);
        EXPECT_EQ(Messages.size(), c.loads ? 0u : 1u);
        if (c.loads) {
            EXPECT_EQ(image.Pixels.size(), 18u);
        }
    }
}

// The program ends (exit code 0) when a slot's picture cannot be read; the
// loader tells it so by returning false, before touching OpenGL.
TEST_F(TgaTest, MissingSlotPictureFailsTheLoad) {
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    const bool loaded = LoadTextureSlot(SlotFish, "rybki.tga", 0, 0);
    fs::current_path(saved);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "Cannot open the texture! dane/rybki.tga");
}

}  // namespace
