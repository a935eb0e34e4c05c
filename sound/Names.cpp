/*
 * Turns what a voice says into short clips that the audio thread can pick up without waiting. Work
 * on its own thread, or MakeNextHere one call at a time, passes characters to MakeOne, which
 * shapes the samples, stores them and then publishes their length in ready_. Clip reads that
 * length first, so it hands out a whole clip or none.
 */
#include "sound/Names.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.141592653589793;
constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The resampling filter: a sinc under a Hann window, 16 zero crossings each
// side, tabulated finely enough that linear steps between entries are far
// below anything heard.
constexpr int HalfTaps = 16;
constexpr int TableSteps = 256;

std::vector<float> Kernel(double cutoff) {
    // The last two entries stay zero: a sample exactly 16 away reads entries 4096 and 4097.
    std::vector<float> table(HalfTaps * TableSteps + 2);
    for (size_t i = 0; i < table.size(); ++i) {
        const double d = static_cast<double>(i) / TableSteps;
        if (d >= HalfTaps) continue;
        const double t = cutoff * d;
        const double sinc = t == 0 ? 1 : std::sin(Pi * t) / (Pi * t);
        // The factor cutoff keeps the loudness level when a lower cutoff widens the sinc.
        table[i] = static_cast<float>(cutoff * sinc * (0.5 + 0.5 * std::cos(Pi * d / HalfTaps)));
    }
    return table;
}

std::vector<float> Resample(const float* in, size_t n, int32_t from, int32_t to) {
    if (n == 0) return {};
    const double step = static_cast<double>(from) / to;
    // Below both rates' halves, a little inside: nothing folds back.
    const std::vector<float> kernel = Kernel(0.95 * std::min(1.0, 1 / step));
    // The last output lies at or before the last input sample: 100 samples at step 0.5 give 99 /
    // 0.5 + 1 = 199.
    const size_t length = static_cast<size_t>(static_cast<double>(n - 1) / step) + 1;
    std::vector<float> out(length);
    for (size_t j = 0; j < length; ++j) {
        const double x = static_cast<double>(j) * step;
        const auto centre = static_cast<long>(x);
        double sum = 0;
        // At most 32 input samples around x; those beyond either end count as silence.
        for (long k = std::max(0L, centre - HalfTaps + 1); k <= centre + HalfTaps && k < static_cast<long>(n); ++k) {
            const double at = std::fabs(x - static_cast<double>(k)) * TableSteps;
            const auto i = static_cast<size_t>(at);
            if (i + 1 >= kernel.size()) continue;
            const double f = at - static_cast<double>(i);
            sum += in[k] * (kernel[i] + f * (kernel[i + 1] - kernel[i]));
        }
        out[j] = static_cast<float>(sum);
    }
    return out;
}

// Rises (or falls, backwards) as half a cosine over `samples`.
void Fade(float* s, size_t length, size_t samples, bool in) {
    // A clip shorter than the fade is faded over its whole length, never past its ends.
    samples = std::min(samples, length);
    for (size_t i = 0; i < samples; ++i) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / static_cast<double>(samples)));
        s[in ? i : length - 1 - i] *= g;
    }
}
}  // namespace

TNames::~TNames() {
    // Work looks at this between clips; the join must end before the clips it writes are
    // destroyed.
    stop_.store(true, std::memory_order_relaxed);
    Wait();
}

void TNames::Wait() {
    if (worker_.joinable()) worker_.join();
}

int TNames::Index(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    // Digits follow the 26 letters: '7' gives 33.
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return -1;
}

TClip TNames::Clip(char character) const {
    const int i = Index(character);
    if (i < 0) return {};
    const int32_t length = ready_[static_cast<size_t>(i)].load(std::memory_order_acquire);
    if (length == 0) return {};
    return {clips_[static_cast<size_t>(i)].data(), length};
}

void TNames::Make(std::unique_ptr<TNameVoice> voice, void (*onWorker)()) {
    // A finished worker stays joinable until Wait, so a second call before that does nothing.
    if (worker_.joinable() || !voice) return;
    worker_ = std::thread(&TNames::Work, this, std::move(voice), onWorker);
}

void TNames::Work(std::unique_ptr<TNameVoice> voice, void (*onWorker)()) {
    if (onWorker) onWorker();
    if (!voice->Open()) return;
    for (const char* c = Characters; *c && !stop_.load(std::memory_order_relaxed); ++c) MakeOne(*voice, *c);
}

bool TNames::MakeNextHere(TNameVoice& voice) {
    if (worker_.joinable() || nextHere_ >= Count) return false;
    MakeOne(voice, Characters[nextHere_++]);
    // False comes with the last clip itself: the 36th call makes '9' and returns false.
    return nextHere_ < Count;
}

void TNames::MakeOne(TNameVoice& voice, char c) {
    std::vector<float> clip = Shape(voice.Say(c), voice.Rate(), rate_);
    // Its length stays 0, so Clip goes on giving none for this character.
    if (clip.empty()) return;
    const auto i = static_cast<size_t>(Index(c));
    clips_[i] = std::move(clip);
    // Stored last, with release: whoever acquires this length also sees the samples.
    ready_[i].store(static_cast<int32_t>(clips_[i].size()), std::memory_order_release);
}

std::vector<float> TNames::Shape(const std::vector<float>& said, int32_t saidRate, int32_t rate) {
    if (said.empty() || saidRate <= 0 || rate <= 0) return {};
    float loudest = 0;
    for (float x : said) loudest = std::max(loudest, std::isfinite(x) ? std::fabs(x) : 0.0f);
    if (loudest == 0) return {};
    // The voice's silence before and after: every millisecond before is
    // heard as lateness.
    const float quiet = loudest / 100;
    // Some sample reaches loudest, above the threshold, so both searches succeed and the cut is
    // never empty.
    const auto first = std::find_if(said.begin(), said.end(), [&](float x) { return std::fabs(x) > quiet; }) - said.begin();
    const auto last = said.rend() - std::find_if(said.rbegin(), said.rend(), [&](float x) { return std::fabs(x) > quiet; });
    // At 22050 Hz these are 44 and 441 samples.
    const long before = saidRate / 500, after = saidRate / 50;  // 2 ms, 20 ms
    const long from = std::max(0L, static_cast<long>(first) - before);
    const long to = std::min(static_cast<long>(said.size()), static_cast<long>(last) + after);
    std::vector<float> clip = Resample(said.data() + from, static_cast<size_t>(to - from), saidRate, rate);
    float peak = 0;
    for (float& x : clip) {
        // One bad input sample spreads through the filter to its neighbours, so the check comes
        // after resampling.
        if (!std::isfinite(x)) x = 0;
        peak = std::max(peak, std::fabs(x));
    }
    if (peak == 0) return {};
    // The clamp catches rounding past Peak; the fades after it only lower samples.
    for (float& x : clip) x = std::clamp(x * (Peak / peak), -Peak, Peak);
    Fade(clip.data(), clip.size(), static_cast<size_t>(rate / 333), true);   // 3 ms
    Fade(clip.data(), clip.size(), static_cast<size_t>(rate / 66), false);   // 15 ms
    return clip;
}
