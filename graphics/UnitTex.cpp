#include "graphics/UnitTex.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "core/Host.h"
#include "text/Translation.h"

GLuint TextureSlots[SlotCount] = {};
SlotOutlines SlotCellOutlines[SlotCount];

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void Error(const std::string& text) { ShowMessage(text, Tr("ERROR")); }

// The largest picture buffer the program will allocate: 1 GiB, the size of
// the largest texture (16384 x 16384 x 4) that OpenGL implementations take.
// A file's 16-bit sides could ask for 16 GiB, which would be had only to be
// zero-filled and thrown away, or not at all.
constexpr uint64_t MaxImageBytes = uint64_t(1) << 30;

// Bytes from the read position to the end of the file; the largest number
// when the stream cannot seek, so that only the reads themselves decide.
uint64_t BytesLeft(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return UINT64_MAX;
    const long end = std::ftell(file);
    // Lost at the end, the reader finds nothing more to read.
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return 0;
    return uint64_t(end - here);
}

// Reads and checks the info header; imageSize is what the pixels take.
bool ReadInfoHeader(TgaImage& image, std::FILE* file, size_t& bytesPerPixel, uint64_t& imageSize) {
    uint8_t info[6];
    if (std::fread(info, 1, 6, file) != 6) {
        Error(Tr("Could not read info header"));
        return false;
    }
    image.Width = info[1] * 256 + info[0];
    image.Height = info[3] * 256 + info[2];
    image.BitsPerPixel = info[4];
    if (image.Width == 0 || image.Height == 0 || (image.BitsPerPixel != 24 && image.BitsPerPixel != 32)) {
        Error(Tr("Invalid texture information"));
        return false;
    }
    image.Format = image.BitsPerPixel == 24 ? GL_RGB : GL_RGBA;
    bytesPerPixel = image.BitsPerPixel / 8;
    imageSize = uint64_t(bytesPerPixel) * uint64_t(image.Width) * uint64_t(image.Height);
    if (imageSize > MaxImageBytes) {
        Error(Tr("Could not allocate memory for image"));
        return false;
    }
    return true;
}

bool AllocatePixels(TgaImage& image, uint64_t imageSize) {
    try {
        image.Pixels.assign(static_cast<size_t>(imageSize), 0);
    } catch (const std::bad_alloc&) {
        image.Pixels.clear();
        Error(Tr("Could not allocate memory for image"));
        return false;
    }
    return true;
}

// Reads a stream through a buffer of its own: a run-length picture is read a
// pixel at a time, and a locked fread for each pixel was most of the time the
// program took to load its pictures.
class PacketReader {
public:
    explicit PacketReader(std::FILE* file) : file_(file) {}

    // All n bytes, or false at the end of the stream.
    bool Read(uint8_t* out, size_t n) {
        while (n > 0) {
            if (pos_ == len_) {
                len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
                pos_ = 0;
                if (len_ == 0) return false;
            }
            const size_t take = std::min(n, len_ - pos_);
            std::memcpy(out, buffer_.data() + pos_, take);
            pos_ += take;
            out += take;
            n -= take;
        }
        return true;
    }

private:
    std::FILE* file_;
    // On the stack: the reader allocates nothing that the file did not justify.
    std::array<uint8_t, 4096> buffer_;
    size_t pos_ = 0, len_ = 0;
};

// Decodes run-length packets into pixels, or only walks them when pixels is
// null.
bool DecodeRle(std::FILE* file, size_t bpp, uint64_t pixelCount, uint8_t* pixels) {
    PacketReader reader(file);
    uint8_t color[4] = {};
    uint64_t currentPixel = 0;
    size_t currentByte = 0;
    auto store = [&]() -> bool {
        if (currentPixel >= pixelCount) {
            Error(Tr("Too many pixels read"));
            return false;
        }
        if (pixels) {
            pixels[currentByte] = color[2];
            pixels[currentByte + 1] = color[1];
            pixels[currentByte + 2] = color[0];
            if (bpp == 4) pixels[currentByte + 3] = color[3];
        }
        currentByte += bpp;
        ++currentPixel;
        return true;
    };
    while (currentPixel < pixelCount) {
        uint8_t header;
        if (!reader.Read(&header, 1)) {
            Error(Tr("Could not read RLE header"));
            return false;
        }
        if (header < 128) {
            for (int i = 0; i <= header; ++i) {
                if (!reader.Read(color, bpp)) {
                    Error(Tr("Could not read image data"));
                    return false;
                }
                if (!store()) return false;
            }
        } else {
            if (!reader.Read(color, bpp)) {
                Error(Tr("Could not read from file"));
                return false;
            }
            for (int i = 0; i < header - 127; ++i)
                if (!store()) return false;
        }
    }
    return true;
}
}

bool ReadTgaUncompressed(TgaImage& image, std::FILE* file) {
    size_t bpp = 0;
    uint64_t imageSize = 0;
    if (!ReadInfoHeader(image, file, bpp, imageSize)) return false;
    // A file shorter than its header claims fails before the buffer is made:
    // a few bytes must not cost the zeroing of a gigabyte.
    if (BytesLeft(file) < imageSize) {
        Error(Tr("Could not read image data"));
        return false;
    }
    if (!AllocatePixels(image, imageSize)) return false;
    if (std::fread(image.Pixels.data(), 1, image.Pixels.size(), file) != image.Pixels.size()) {
        Error(Tr("Could not read image data"));
        return false;
    }
    for (size_t i = 0; i + 2 < image.Pixels.size(); i += bpp) std::swap(image.Pixels[i], image.Pixels[i + 2]);
    return true;
}

bool ReadTgaRle(TgaImage& image, std::FILE* file) {
    size_t bpp = 0;
    uint64_t imageSize = 0;
    if (!ReadInfoHeader(image, file, bpp, imageSize)) return false;
    const uint64_t pixelCount = uint64_t(image.Width) * uint64_t(image.Height);
    // A packet holds at most 128 pixels and takes its header byte and at
    // least one pixel.
    const uint64_t leastBytes = (pixelCount + 127) / 128 * (1 + bpp);
    if (BytesLeft(file) < leastBytes) {
        // The packets run out before the picture is full, so decoding ends at
        // a short read: walk them for that read's message without a buffer.
        // Should they fill it after all (the file grew), it is still short.
        if (DecodeRle(file, bpp, pixelCount, nullptr)) Error(Tr("Could not read image data"));
        return false;
    }
    if (!AllocatePixels(image, imageSize)) return false;
    return DecodeRle(file, bpp, pixelCount, image.Pixels.data());
}

bool ReadTga(TgaImage& image, std::FILE* file) {
    uint8_t header[12];
    if (std::fread(header, 1, 12, file) != 12) {
        Error(Tr("Could not read file header"));
        return false;
    }
    switch (header[2]) {
        case 2: return ReadTgaUncompressed(image, file);
        case 10: return ReadTgaRle(image, file);
        default:
            ShowMessage(std::string(Tr("TGA file be type 2 or type 10")) + "\r\n" +
                            Fill(Tr("Found=%s"), {std::to_string(header[2])}),
                        Tr("Invalid Image"));
            return false;
    }
}

bool LoadTga(TgaImage& image, const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        Error(Fill(Tr("Cannot open the texture! %s"), {path}));
        return false;
    }
    return ReadTga(image, file.get());
}

namespace {
bool PowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

void OutlineCells(int32_t slot, const TgaImage& image, int32_t grid, bool mipmapped) {
    SlotOutlines& slotOutlines = SlotCellOutlines[slot];
    slotOutlines = SlotOutlines{TextureSlots[slot], 0, image.Width, image.Height, {}};
    // Sides that are not powers of two are scaled before they are mipmapped,
    // and a cell's side must be whole texels.
    if (grid <= 0 || image.BitsPerPixel != 32 || !PowerOfTwo(image.Width) || !PowerOfTwo(image.Height) ||
        image.Width < grid || image.Height < grid || image.Width % grid != 0 || image.Height % grid != 0)
        return;
    const AlphaPyramid alpha(image.Pixels.data() + 3, 4, image.Width, image.Height);
    slotOutlines.Grid = grid;
    for (int32_t cell = 0; cell < grid * grid; ++cell)
        slotOutlines.Cells.push_back(CellFills(alpha, grid, cell, mipmapped ? alpha.Levels() - 1 : 0));
}
}  // namespace

bool LoadTextureSlot(int32_t slot, const std::string& fileName, int32_t filterMode, int32_t grid) {
    TgaImage image;
    // The data folder beside the program; the current directory is its folder.
    PictureBeingRead = fileName;
    const bool read = LoadTga(image, "dane/" + fileName);
    PictureBeingRead.clear();
    if (!read) return false;
    glBindTexture(GL_TEXTURE_2D, TextureSlots[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterMode == 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const GLint components = image.BitsPerPixel == 24 ? 3 : 4;
    auto uploadBase = [&] {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(image.Format), image.Width, image.Height, 0, image.Format,
                     GL_UNSIGNED_BYTE, image.Pixels.data());
    };
    // A picture drawn without mipmaps needs only its own level. The mipmaps
    // are built from a picture whose sides are powers of two, scaled to
    // them first if they are not, and that scaled picture is their level 0.
    if (filterMode != 0 && PowerOfTwo(image.Width) && PowerOfTwo(image.Height)) {
        uploadBase();
    } else if (gluBuild2DMipmaps(GL_TEXTURE_2D, components, image.Width, image.Height, image.Format,
                                 GL_UNSIGNED_BYTE, image.Pixels.data()) != 0) {
        ShowMessage(Tr("Mipmaps were not created"), Tr("ERROR"));
        uploadBase();
    }
    OutlineCells(slot, image, grid, filterMode == 0);
    return true;
}

bool LoadPictures() {
    glGenTextures(SlotCount, TextureSlots);
    // Rows of 24-bit pictures are tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Cells across: the font and icon sheets are 8 x 8 sprites, the seeds
    // 2 x 2, a leaf is one picture; the fish's sheet is mapped onto meshes.
    struct Picture { int32_t slot; const char* file; int32_t filter; int32_t grid; };
    static const Picture Pictures[] = {
        {SlotFont, "font.tga", 1, 8},      {SlotIcons, "ikonki.tga", 1, 8},
        {SlotLeaf1, "lisc1_bw.tga", 0, 1}, {SlotLeaf2, "lisc2_bw.tga", 0, 1},
        {SlotLeaf3, "lisc3_bw.tga", 0, 1}, {SlotLeaf4, "lisc4_bw.tga", 0, 1},
        {SlotFish, "rybki.tga", 0, 0},     {SlotSeeds, "pestki.tga", 0, 2},
    };
    for (const Picture& p : Pictures)
        if (!LoadTextureSlot(p.slot, p.file, p.filter, p.grid)) {
            // The box's words do not name the file; whoever reads the log
            // needs to know which picture to put back.
            std::fprintf(stderr, "migotek: %s\n", Fill(Tr("cannot load the picture dane/%s"), {p.file}).c_str());
            return false;
        }
    return true;
}

void BindTextureSlot(int32_t slot) {
    glBindTexture(GL_TEXTURE_2D, TextureSlots[slot]);
    glEnable(GL_TEXTURE_2D);
}

void UnbindTexture() { glDisable(GL_TEXTURE_2D); }
