#pragma once
// The letters' and digits' names as short clips at the mixer's rate, made
// once on a worker thread of their own. The audio thread takes a clip only
// once it is whole: it never waits for the worker and holds no lock of its.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// Speaks the names, on the worker thread only.
class TNameVoice {
public:
    virtual ~TNameVoice() = default;
    // False: no names (no voice data, no voice for the language).
    virtual bool Open() = 0;
    // The rate of what Say gives.
    virtual int32_t Rate() const = 0;
    // The name of 'A'..'Z' or '0'..'9', mono, full scale 1; empty when it
    // could not be said.
    virtual std::vector<float> Say(char character) = 0;
};

struct TClip {
    const float* Samples = nullptr;
    int32_t Length = 0;
    explicit operator bool() const { return Length > 0; }
};

class TNames {
public:
    static constexpr int32_t Count = 36;
    // No sample of a clip goes past this: clear beside the bell, never loud.
    static constexpr float Peak = 0.22f;

    explicit TNames(int32_t sampleRate) : rate_(sampleRate) {}
    // Stops the worker after the clip it is making.
    ~TNames();
    TNames(const TNames&) = delete;
    TNames& operator=(const TNames&) = delete;

    // Starts the worker making every clip with `voice`; returns at once. Only
    // the first call does anything. `onWorker`, when given, runs first on the
    // worker: the platform puts the thread behind the frames and the sound.
    void Make(std::unique_ptr<TNameVoice> voice, void (*onWorker)() = nullptr);
    // The same on the calling thread, for a system without threads (a web
    // page), one clip a call so that no frame waits for them all: `voice`
    // already opened. False once every clip is made.
    bool MakeNextHere(TNameVoice& voice);
    // Waits for the worker (tests and tools; the program never does).
    void Wait();

    // Any thread, never waits: the character's clip, or none while it is not
    // made (or never will be).
    TClip Clip(char character) const;
    // 0..35 for 'A'..'Z' and '0'..'9' (either case), else -1.
    static int Index(char character);

    // The shaping the worker gives what the voice says: silence trimmed
    // from both ends, brought to `rate`, scaled to Peak, faded in and out
    // over a few milliseconds.
    static std::vector<float> Shape(const std::vector<float>& said, int32_t saidRate, int32_t rate);

private:
    void Work(std::unique_ptr<TNameVoice> voice, void (*onWorker)());
    void MakeOne(TNameVoice& voice, char character);

    int32_t rate_;
    std::array<std::vector<float>, Count> clips_;
    // A clip's length, stored once its samples are written: 0 until then.
    std::array<std::atomic<int32_t>, Count> ready_{};
    std::atomic<bool> stop_{false};
    // The next character MakeNextHere says.
    int nextHere_ = 0;
    std::thread worker_;
};
