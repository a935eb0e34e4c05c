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
// Milliseconds the count's pixels take at least, at the cost of a pixel of
// each sort measured once at 1920 x 1080: in wall time, or in the processor
// time of all the process's threads, which the load of other programs on the
// machine changes far less.
double FillFloorMs(const FillCount& count, bool processor = false);
// Clocks: the wall's, and the process's processor time, all threads.
double WallMs();
double ProcessCpuMs();
