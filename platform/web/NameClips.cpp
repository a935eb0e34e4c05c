/*
 * Packs the spoken clips into one string of bytes and unpacks them again. After a mark, a version
 * and the sample rate, each clip follows as a count and its samples, lowest byte first; nothing
 * names a clip, so its place in Said is its identity. Writer and reader walk the same layout and
 * must change together, with Version.
 */
#include "platform/web/NameClips.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr char Magic[4] = {'M', 'G', 'N', 'C'};
constexpr uint32_t Version = 1;
// Longer than any name: a larger count is a damaged file.
constexpr int64_t MostSeconds = 10;

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
bool Get32(std::string_view& in, uint32_t& v) {
    if (in.size() < 4) return false;
    v = 0;
    // Through uint8_t first: where char is signed, a byte such as 0xFF would otherwise spread ones
    // over the higher bytes.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(in[static_cast<size_t>(i)])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

// The span the shaping could keep, with room to spare: it trims to 2 ms
// before and 20 ms after what is louder than a hundredth of the peak.
std::pair<size_t, size_t> Kept(const std::vector<float>& s, int32_t rate) {
    float loudest = 0;
    for (float x : s) loudest = std::max(loudest, std::isfinite(x) ? std::fabs(x) : 0.0f);
    if (loudest == 0) return {0, 0};
    const float quiet = loudest / 100;
    const auto loud = [&](float x) { return std::fabs(x) > quiet; };
    // The peak itself passes the test, so both searches find a sample; last is one past the final
    // loud one. At 22050 Hz, 220 samples are kept before and 882 after, as far as the clip has
    // them.
    const size_t first = size_t(std::find_if(s.begin(), s.end(), loud) - s.begin());
    const size_t last = size_t(s.rend() - std::find_if(s.rbegin(), s.rend(), loud));
    const size_t before = size_t(rate / 100), after = size_t(rate / 25);  // 10 ms, 40 ms
    return {first > before ? first - before : 0, std::min(s.size(), last + after)};
}
}  // namespace

std::string WriteNameClips(const TNameClips& clips) {
    std::string out(Magic, sizeof Magic);
    Put32(out, Version);
    Put32(out, uint32_t(clips.Rate));
    for (const auto& said : clips.Said) {
        const auto [from, to] = Kept(said, clips.Rate);
        Put32(out, uint32_t(to - from));
        for (size_t i = from; i < to; ++i) {
            const float x = std::isfinite(said[i]) ? std::clamp(said[i], -1.0f, 1.0f) : 0.0f;
            // 0.5 becomes 16384, stored as 00 40. Full scale is 32767 both ways, matching the
            // reader's divisor.
            const auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
            out.push_back(static_cast<char>(uint16_t(v) & 0xFF));
            out.push_back(static_cast<char>(uint16_t(v) >> 8));
        }
    }
    return out;
}

std::optional<TNameClips> ReadNameClips(std::string_view in) {
    if (in.size() < sizeof Magic || std::memcmp(in.data(), Magic, sizeof Magic) != 0) return std::nullopt;
    in.remove_prefix(sizeof Magic);
    uint32_t version = 0, rate = 0;
    if (!Get32(in, version) || version != Version || !Get32(in, rate) || rate < 8000 || rate > 192000)
        return std::nullopt;
    TNameClips clips;
    clips.Rate = int32_t(rate);
    for (auto& said : clips.Said) {
        uint32_t n = 0;
        // Checked before resize, so a damaged count cannot ask for huge memory; the limit also
        // keeps 2 * i from overflowing.
        if (!Get32(in, n) || n > uint64_t(rate) * MostSeconds || in.size() < size_t(n) * 2) return std::nullopt;
        said.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const auto lo = static_cast<uint8_t>(in[2 * i]), hi = static_cast<uint8_t>(in[2 * i + 1]);
            said[i] = float(static_cast<int16_t>(uint16_t(lo | (hi << 8)))) / 32767.0f;
        }
        in.remove_prefix(size_t(n) * 2);
    }
    if (!in.empty()) return std::nullopt;
    return clips;
}
