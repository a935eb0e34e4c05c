// libFuzzer target: the TGA reader on any bytes, as a whole file. Besides the
// sanitizers it checks what the reader promises: success gives a full
// picture and no message, failure exactly one message, and the pixel buffer
// is never larger than the file's bytes could fill.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/UnitTex.h"
#include "core/Host.h"

namespace {
int MessageCount = 0;
void CountMessage(const std::string&, const std::string&) { ++MessageCount; }

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_tga: %s\n", what);
    std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MessageBoxHook = CountMessage;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input still needs a buffer to point at.
    static uint8_t none = 0;
    std::FILE* file = fmemopen(size ? const_cast<uint8_t*>(data) : &none, size, "rb");
    if (!file) Fail("fmemopen");
    MessageCount = 0;
    TgaImage image;
    const bool ok = ReadTga(image, file);
    std::fclose(file);

    const uint64_t body = size > 18 ? size - 18 : 0;
    const uint64_t bpp = image.BitsPerPixel / 8;
    if (ok) {
        if (MessageCount != 0) Fail("a message on success");
        if (image.Width <= 0 || image.Height <= 0 || (bpp != 3 && bpp != 4)) Fail("success with a bad header");
        if (image.Pixels.size() != uint64_t(image.Width) * uint64_t(image.Height) * bpp)
            Fail("success without the whole picture");
    } else if (MessageCount != 1) {
        Fail("failure without exactly one message");
    }
    if (image.Pixels.capacity() > 0) {
        const bool rle = size > 2 && data[2] == 10;
        // Raw: one file byte per pixel byte. Run-length: at best a 128-pixel
        // run per header byte and pixel.
        const uint64_t fillable = rle ? body / (1 + bpp) * 128 * bpp : body;
        if (image.Pixels.capacity() > fillable) Fail("a pixel buffer larger than the file could fill");
    }
    return 0;
}
