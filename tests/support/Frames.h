#pragma once
// Comparing frames written by the replay (RGBA bytes, top row first).
#include <cstdint>
#include <cstdlib>
#include <vector>

// Pixels inside the box [x0, x1) x [y0, y1), y counted from the BOTTOM as the
// world counts it, whose colour differs clearly between two frames of the
// given size.
inline int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                         int32_t width, int32_t height, int32_t x0, int32_t x1, int32_t y0,
                         int32_t y1) {
    int n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(int(a[i + c]) - int(b[i + c]));
            n += d > 24;
        }
    return n;
}
