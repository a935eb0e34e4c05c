#pragma once
// Pixels a frame fills, counted by occlusion queries around every array the
// batch submits, sorted by what filling them costs; and the cost of a pixel
// of each sort, measured on full screens of quads. Their product summed is
// the frame's fill floor: what the renderer cannot do in less time.
#include <array>
#include <cstdint>

enum FillSort : int32_t {
    FillOpaquePlain,
    FillOpaqueTextured,
    FillBlendedPlain,
    FillBlendedLinear,     // blended, a texture filtered bilinearly
    FillBlendedMipmapped,  // blended, a texture filtered trilinearly
    FillSortCount,
};

struct FillCount {
    std::array<uint64_t, FillSortCount> Pixels{};
    uint64_t Total() const;
};

// Runs the frame once with every array's pixels counted.
FillCount CountFill(void (*frame)());
// Nanoseconds a pixel of each sort costs at 1920 x 1080, measured once.
const std::array<double, FillSortCount>& FillCosts();
double FillFloorMs(const FillCount& count);
