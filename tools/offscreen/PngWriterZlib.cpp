// The PNG writer on zlib alone, where no libpng is built (Windows): one IDAT
// chunk of unfiltered rows is all a shot needs.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "tools/offscreen/PngWriter.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::ofstream& file, const char (&type)[5], const std::vector<uint8_t>& data) {
    std::vector<uint8_t> head;
    Put32(head, uint32_t(data.size()));
    head.insert(head.end(), type, type + 4);
    // The CRC covers the type and the data, not the length.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (!data.empty()) crc = crc32(crc, data.data(), uInt(data.size()));
    std::vector<uint8_t> tail;
    Put32(tail, uint32_t(crc));
    file.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    file.write(reinterpret_cast<const char*>(tail.data()), std::streamsize(tail.size()));
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgba.begin() + std::ptrdiff_t(size_t(y) * row),
                   rgba.begin() + std::ptrdiff_t(size_t(y + 1) * row));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    // 8 bits a channel, RGBA, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});

    // The path is UTF-8 whatever the system's narrow code page is.
    std::ofstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!file) return false;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.write(reinterpret_cast<const char*>(signature), sizeof signature);
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});
    file.close();
    return !file.fail();
}
