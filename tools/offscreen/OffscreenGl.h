#pragma once
// A headless OpenGL context, for tests, the replay tool and benchmarks: on
// Linux Mesa's (EGL surfaceless platform, a pbuffer, compatibility profile),
// on Windows a hidden SDL window's (OffscreenGlSdl.cpp).
#include <cstdint>
#include <string>
#include <vector>

class OffscreenGl {
public:
    enum class Api { Desktop, Es2 };
    // Makes the context current. Ok() tells whether it worked; Error() why
    // not. OpenGL ES 2.0, as browsers speak it, only on Linux.
    OffscreenGl(int32_t width, int32_t height, Api api = Api::Desktop);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The colour buffer as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // One pixel, x from the left, y from the BOTTOM (GL's convention).
    struct Rgba { uint8_t r, g, b, a; };
    Rgba Pixel(int32_t x, int32_t y) const;

private:
    int32_t width_, height_;
    bool ok_ = false;
    std::string error_;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};
