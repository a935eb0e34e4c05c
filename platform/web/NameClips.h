#pragma once
// The letters' names as the page carries them: said at build time by the
// build machine's voice, one file per language, and read back in the page
// as that voice's own output, so that the names are shaped and timed over
// the bell exactly as on the desktop.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TNameClips {
    int32_t Rate = 0;
    // 'A'..'Z' then '0'..'9', as the voice said them; empty where it said nothing.
    std::array<std::vector<float>, 36> Said;
};

// Only the voice's silence before and after is left out, keeping more of it
// than the shaping keeps; samples are stored in 16 bits.
std::string WriteNameClips(const TNameClips& clips);
// Nothing for a file that is not wholly such clips.
std::optional<TNameClips> ReadNameClips(std::string_view bytes);
