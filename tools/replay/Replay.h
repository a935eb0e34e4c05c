#pragma once
// Runs the world headless from a seed and a script of input events per tick,
// exactly as the program runs it, and hands out the frames the script asks
// for. The tool's main and the tests share it.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "core/InputSource.h"
#include "game/Kinds.h"

// The script format, shown by the tool's --help.
extern const char* const ReplayScriptHelp;

struct ReplayCommand {
    enum Kind { Tick, Run, Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Chord, Shot, Digest };
    Kind kind = Tick;
    int32_t a = 0, b = 0;  // tick number / tick count / motion / button / notches / scan code / chord
    std::string name;      // of a shot
    int32_t line = 0;
};

// Fills `commands`; on a bad line returns false with "line N: why" in `error`.
bool ParseReplayScript(std::istream& in, std::vector<ReplayCommand>& commands, std::string& error);


class Replay {
public:
    // A frame: RGBA bytes, top row first, width x height.
    using ShotSink = std::function<bool(const std::string& name, const std::vector<uint8_t>& rgba)>;
    using DigestSink = std::function<void(const std::string& digest)>;

    // The world must have been started (StartGame) in the current GL context,
    // whose drawable is at least width x height pixels. Puts the world back in
    // its start state for a window of that size and seeds the generator.
    Replay(uint64_t seed, int32_t width, int32_t height);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Runs the commands; false with a message when a shot cannot be written
    // or a tick lies in the past. Leaves the world where the script ends.
    bool Run(const std::vector<ReplayCommand>& commands, const ShotSink& shot, const DigestSink& digest,
             std::string& error);

    // Renders one frame of the world as it stands and reads it back.
    std::vector<uint8_t> Frame() const;
    int32_t TicksDone() const { return ticksDone_; }

private:
    void Tick();
    void FlushOpenTick();

    int32_t width_, height_;
    ScriptedInput input_;
    InputSource* savedInput_;
    int32_t ticksDone_ = 0;
    bool tickOpen_ = false;  // input lines are waiting for the next tick
};
