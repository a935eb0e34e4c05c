#include "graphics/UnitTex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/Host.h"
#include "graphics/GlApi.h"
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
int32_t PowerOfTwoAtMost(int32_t n) {
    int32_t p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}
}  // namespace

TgaImage HalvePicture(const TgaImage& image) {
    const size_t bpp = image.BitsPerPixel / 8;
    const int32_t w = image.Width, h = image.Height;
    TgaImage half = image;
    half.Width = std::max(1, w / 2);
    half.Height = std::max(1, h / 2);
    half.Pixels.assign(size_t(half.Width) * size_t(half.Height) * bpp, 0);
    if (image.Pixels.size() < size_t(w) * size_t(h) * bpp) return half;
    const uint8_t* in = image.Pixels.data();
    uint8_t* out = half.Pixels.data();
    const size_t row = size_t(w) * bpp;
    // Each texel the mean of the four it stands for, halves rounded up, or of
    // the two where one side is already 1, rounded down: the pictures the
    // program has always drawn with.
    for (int32_t y = 0; y < half.Height; ++y)
        for (int32_t x = 0; x < half.Width; ++x)
            for (size_t c = 0; c < bpp; ++c) {
                const size_t at = size_t(y) * 2 * row * (h > 1) + size_t(x) * 2 * bpp * (w > 1) + c;
                uint8_t& o = out[(size_t(y) * size_t(half.Width) + size_t(x)) * bpp + c];
                if (w > 1 && h > 1) {
                    o = uint8_t((in[at] + in[at + bpp] + in[at + row] + in[at + row + bpp] + 2) / 4);
                } else if (w > 1) {
                    o = uint8_t((in[at] + in[at + bpp]) / 2);
                } else {
                    o = uint8_t((in[at] + in[at + row]) / 2);
                }
            }
    return half;
}

TgaImage ScalePicture(const TgaImage& image, int32_t width, int32_t height) {
    const size_t bpp = image.BitsPerPixel / 8;
    TgaImage scaled = image;
    scaled.Width = width;
    scaled.Height = height;
    scaled.Pixels.assign(size_t(width) * size_t(height) * bpp, 0);
    if (width <= 0 || height <= 0 || image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() < size_t(image.Width) * size_t(image.Height) * bpp)
        return scaled;
    // Each new texel the mean of the old ones its square covers, weighted by
    // how much of each it covers.
    const double sx = double(image.Width) / width, sy = double(image.Height) / height;
    for (int32_t y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int32_t x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double sum[4] = {}, area = 0;
            for (int32_t v = int32_t(y0); v < image.Height && v < y1; ++v) {
                const double wy = std::min(y1, v + 1.0) - std::max(y0, double(v));
                for (int32_t u = int32_t(x0); u < image.Width && u < x1; ++u) {
                    const double wxy = wy * (std::min(x1, u + 1.0) - std::max(x0, double(u)));
                    const uint8_t* p = image.Pixels.data() + (size_t(v) * size_t(image.Width) + size_t(u)) * bpp;
                    for (size_t c = 0; c < bpp; ++c) sum[c] += wxy * p[c];
                    area += wxy;
                }
            }
            uint8_t* o = scaled.Pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * bpp;
            for (size_t c = 0; c < bpp; ++c) o[c] = uint8_t(std::clamp(std::nearbyint(sum[c] / area), 0.0, 255.0));
        }
    }
    return scaled;
}

namespace {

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
    // A picture drawn without mipmaps needs only its own level. Mipmaps are
    // made from a picture whose sides are powers of two (OpenGL ES takes no
    // others), no larger than the context takes, scaled to that first if
    // need be; the scaled picture is their level 0.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    largest = std::max(largest, 64);  // the least any OpenGL takes
    const int32_t w = std::min(PowerOfTwoAtMost(image.Width), largest);
    const int32_t h = std::min(PowerOfTwoAtMost(image.Height), largest);
    const bool scale = w != image.Width || h != image.Height;
    bool uploaded = false;
    try {
        TgaImage level = scale ? ScalePicture(image, w, h) : TgaImage{};
        const TgaImage* at = scale ? &level : &image;
        for (GLint n = 0;; ++n) {
            glTexImage2D(GL_TEXTURE_2D, n, GLint(at->Format), at->Width, at->Height, 0, at->Format,
                         GL_UNSIGNED_BYTE, at->Pixels.data());
            uploaded = true;
            if (filterMode != 0 || (at->Width == 1 && at->Height == 1)) break;
            level = HalvePicture(*at);
            at = &level;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory for the smaller levels: the picture is drawn from its
        // own level alone. A mipmapped filter would find the texture
        // incomplete and draw it black, so it filters linearly instead.
        ShowMessage(Tr("Mipmaps were not created"), Tr("ERROR"));
        if (!uploaded) {
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(image.Format), image.Width, image.Height, 0, image.Format,
                         GL_UNSIGNED_BYTE, image.Pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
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
