/*
 * Checks the buffer's size, then lets libpng's simplified API encode and write it in one call.
 */
#include "tools/offscreen/PngWriter.h"

#include <png.h>

#include <cstdio>

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Stride 0 means rows packed without gaps, width * 4 bytes each.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}
