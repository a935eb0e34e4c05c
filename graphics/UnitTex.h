#pragma once
// TGA pictures (uncompressed and run-length true colour, 24 or 32 bits) and
// the numbered texture slots that all drawing names its pictures by.

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/CellShapes.h"

enum : int32_t {
    SlotFont = 0,
    SlotIcons = 1,
    SlotLeaf1 = 2,
    SlotLeaf2 = 3,
    SlotLeaf3 = 4,
    SlotLeaf4 = 5,
    SlotFish = 6,
    // 7..9 are generated but never loaded: tests put their own pictures there.
    SlotSeeds = 10,  // four seeds, a 2 x 2 sheet
    SlotCount = 11,
};

// Written once at start-up by glGenTextures (OpenGL's names).
extern unsigned int TextureSlots[SlotCount];

// What of each cell of a slot's picture can show, made as the picture loads.
struct SlotOutlines {
    unsigned int Texture = 0;  // the texture they were made from
    int32_t Grid = 0;    // cells across and down; 0 when there are none
    int32_t Width = 0, Height = 0;  // of the picture, in texels
    // Per cell, the ways to fill it for a filter that reads the mipmap
    // levels 0 to k at [k]; only [0] for a picture drawn without mipmaps.
    std::vector<std::vector<std::vector<CellFill>>> Cells;
};
// Written by LoadTextureSlot.
extern SlotOutlines SlotCellOutlines[SlotCount];

struct TgaImage {
    std::vector<uint8_t> Pixels;  // R, G, B (, A) per pixel, rows in file order
    uint32_t BitsPerPixel = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Format = 0;  // GL_RGB or GL_RGBA
};

// Opens and decodes one file; on failure shows its message and returns false.
bool LoadTga(TgaImage& image, const std::string& path);
// The next mipmap level: half the size, each texel the mean of the four (or,
// where a side is 1, two) it stands for.
TgaImage HalvePicture(const TgaImage& image);
// The picture at another size, each texel the mean of what it covers.
TgaImage ScalePicture(const TgaImage& image, int32_t width, int32_t height);
// The same for a stream open at the file's first byte.
bool ReadTga(TgaImage& image, std::FILE* file);
// The two readers LoadTga dispatches to, reading from its open file,
// positioned after the 12-byte file header.
bool ReadTgaUncompressed(TgaImage& image, std::FILE* file);
bool ReadTgaRle(TgaImage& image, std::FILE* file);

// Loads "dane/" + fileName into the slot: filterMode 0 mipmapped, 1 linear.
// A picture cut into grid x grid cells (grid 0 for one drawn otherwise) has
// its cells outlined. Returns false when the picture could not be read; the
// program then ends.
bool LoadTextureSlot(int32_t slot, const std::string& fileName, int32_t filterMode, int32_t grid);
// Makes the slots and loads every picture the program draws with into its
// slot. Returns false when a picture could not be read: its message has been
// shown, and the program then ends.
bool LoadPictures();
void BindTextureSlot(int32_t slot);
void UnbindTexture();
