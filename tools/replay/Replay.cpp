/*
 * Turns a text script into a list of commands and plays them against the world tick by tick.
 * Parsing and playing are separate passes, so a malformed line shows before any tick runs. A
 * Replay puts its own scripted input into the global Inp; Run feeds events to it and ProcessTick
 * advances the world. An input command runs no tick by itself: it sets tickOpen_, and
 * FlushOpenTick runs the owed tick before the next tick, run, shot or digest command. ticksDone_
 * counts the ticks run, which keeps the script's tick numbers absolute.
 */
#include "tools/replay/Replay.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "game/Unit1.h"
#include "core/World.h"
#include "game/Kinds.h"

const char* const ReplayScriptHelp =
    "Script: one command a line; '#' starts a comment, blank lines are skipped.\n"
    "  tick N              the input lines that follow are read by tick N (ticks\n"
    "                      count from 1; FrameCount is N after it); the ticks\n"
    "                      before it run with no input. N must lie after every\n"
    "                      tick run so far.\n"
    "  move DX DY          pointer motion in mouse counts (a count is 2 world\n"
    "                      units); DY positive toward the user, down the screen\n"
    "  down left|right|middle\n"
    "  up left|right|middle\n"
    "                      a button goes down or up\n"
    "  wheel N             N wheel notches (120 units each), positive away from\n"
    "                      the user\n"
    "  key down CODE\n"
    "  key up CODE         a key, by its PC set-1 scan code (decimal or 0x..:\n"
    "                      0x1E is A, 0x02 is 1), is held from its down to its up\n"
    "  chord lock|clear    an adult's chord: Ctrl+Alt+P locks or unlocks the\n"
    "                      panel, Ctrl+Alt+C clears the field\n"
    "  run N               runs N ticks\n"
    "  shot NAME           renders the frame after the current tick and writes\n"
    "                      it to DIR/NAME.png\n"
    "  digest              prints the world's digest after the current tick\n"
    "Input lines that do not follow a tick line go to the next tick. A tick\n"
    "that has input, or was named by a tick line, runs when the next tick, run,\n"
    "shot or digest line or the end of the script comes. Several moves in one\n"
    "tick add up; of several wheel lines the last counts.\n"
    "\n"
    "Example: press the left button at the centre after 10 ticks, drag right\n"
    "for 30 ticks, and look:\n"
    "  tick 10\n"
    "  down left\n"
    "  tick 11\n"
    "  move 3 0\n"
    "  run 29        # tick 11 (the move) runs first, then 12 to 40\n"
    "  shot dragged\n";

namespace {

// Takes the word only if all of it is a number that fits int32_t; `value` is left untouched on
// failure.
bool ParseInt(const std::string& word, int32_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 reads the prefix: 0x1E gives 30, but a leading zero means octal, so 010 gives 8.
    // Where long has 32 bits, only errno reveals an overflow.
    const long v = std::strtol(word.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

// The result goes to ScriptedInput::Button as it is; -1 marks an unknown word and is what the
// parser tests for.
int32_t ButtonNumber(const std::string& word) {
    if (word == "left") return 0;
    if (word == "right") return 1;
    if (word == "middle") return 2;
    return -1;
}

}  // namespace

// Appends to `commands` without clearing it, and stops at the first bad line, so after a failure
// the commands of the good lines before it remain there.
bool ParseReplayScript(std::istream& in, std::vector<ReplayCommand>& commands, std::string& error) {
    std::string text;
    int32_t lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        // The cut is made before the split into words, so a '#' inside a word ends it too: "shot
        // a#b" names the shot "a".
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string w; line >> w;) words.push_back(w);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        ReplayCommand c;
        // Kept so that Run can name the script line when a command fails only while playing.
        c.line = lineNumber;
        const std::string& verb = words[0];
        const size_t args = words.size() - 1;
        if (verb == "tick" || verb == "run") {
            c.kind = verb == "tick" ? ReplayCommand::Tick : ReplayCommand::Run;
            // The count is tested first, so words[1] is read only when it exists; the other
            // commands rely on the same order. "run 0" is allowed and still runs an open tick.
            if (args != 1 || !ParseInt(words[1], c.a) || c.a < (verb == "tick" ? 1 : 0))
                return fail(verb + " wants one number" + (verb == "tick" ? " from 1 up" : " from 0 up"));
        } else if (verb == "move") {
            c.kind = ReplayCommand::Move;
            if (args != 2 || !ParseInt(words[1], c.a) || !ParseInt(words[2], c.b))
                return fail("move wants two numbers, DX DY");
        } else if (verb == "down" || verb == "up") {
            c.kind = verb == "down" ? ReplayCommand::ButtonDown : ReplayCommand::ButtonUp;
            if (args != 1 || (c.a = ButtonNumber(words[1])) < 0)
                return fail(verb + " wants left, right or middle");
        } else if (verb == "wheel") {
            c.kind = ReplayCommand::Wheel;
            // The limit also keeps Run's multiplication by 120 small: 1000 notches make 120000.
            if (args != 1 || !ParseInt(words[1], c.a) || c.a < -1000 || c.a > 1000)
                return fail("wheel wants a number of notches");
        } else if (verb == "key") {
            if (args != 2 || (words[1] != "down" && words[1] != "up") || !ParseInt(words[2], c.a) || c.a < 1 ||
                c.a > 255)
                return fail("key wants down or up and a scan code 1..255");
            c.kind = words[1] == "down" ? ReplayCommand::KeyDown : ReplayCommand::KeyUp;
        } else if (verb == "chord") {
            c.kind = ReplayCommand::Chord;
            if (args != 1 || (words[1] != "lock" && words[1] != "clear")) return fail("chord wants lock or clear");
            // The chord travels as a plain integer in `a`; Run casts it back to TChord.
            c.a = int32_t(words[1] == "lock" ? TChord::LockPanel : TChord::ClearField);
        } else if (verb == "shot") {
            c.kind = ReplayCommand::Shot;
            if (args != 1 || words[1].find('/') != std::string::npos)
                return fail("shot wants one name without a '/'");
            c.name = words[1];
        } else if (verb == "digest") {
            c.kind = ReplayCommand::Digest;
            if (args != 0) return fail("digest takes nothing");
        } else {
            return fail("unknown command '" + verb + "'");
        }
        commands.push_back(c);
    }
    return true;
}

// savedInput_ takes the old Inp before the body replaces it, so the destructor can put it back.
Replay::Replay(uint64_t seed, int32_t width, int32_t height)
    : width_(width), height_(height), savedInput_(Inp) {
    Inp = &input_;
    // As at start-up: the world's size is set before the first tick, the
    // world is in its start state and the input source is ready.
    SetWindowSize(width, height);
    ResetWorld(width, height);
    input_.Initialise();
    // Seeded last, so that whatever the steps above may draw cannot shift the numbers the first
    // tick gets.
    RandomSeed(seed);
}

// Inp points at the member input_, and would dangle once this object is gone. Replays that overlap
// must therefore end in the reverse order of their making.
Replay::~Replay() { Inp = savedInput_; }

// Every tick of a replay goes through here, which keeps ticksDone_ in step with the world.
void Replay::Tick() {
    ProcessTick();
    ++ticksDone_;
}

// Runs the owed tick, if there is one; a second call in a row does nothing.
void Replay::FlushOpenTick() {
    if (!tickOpen_) return;
    tickOpen_ = false;
    Tick();
}

// Runs no tick, so ticksDone_ stays as it is. GL hands rows over from the bottom up, and the loop
// turns them round: at height 720, row 0 of the result is row 719 of what was read.
std::vector<uint8_t> Replay::Frame() const {
    RenderFrame();
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height_)), topDown(bottomUp.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    return topDown;
}

bool Replay::Run(const std::vector<ReplayCommand>& commands, const ShotSink& shot, const DigestSink& digest,
                 std::string& error) {
    for (const ReplayCommand& c : commands) {
        switch (c.kind) {
            case ReplayCommand::Tick:
                // The open tick counts before the comparison: "tick 5" twice in a row fails, since
                // the second one first runs tick 5.
                FlushOpenTick();
                if (c.a <= ticksDone_) {
                    error = "line " + std::to_string(c.line) + ": tick " + std::to_string(c.a) +
                            " has already run";
                    return false;
                }
                while (ticksDone_ < c.a - 1) Tick();
                // Stops one short of the named tick, leaving it open for the input that follows.
                // With nothing run yet, "tick 10" runs 9 ticks, and the tenth waits.
                tickOpen_ = true;
                break;
            case ReplayCommand::Run:
                // The open tick is not part of the count: with tick 11 open, "run 29" runs 11
                // first and then 12 to 40.
                FlushOpenTick();
                for (int32_t i = 0; i < c.a; ++i) Tick();
                break;
            case ReplayCommand::Move:
                input_.Move(c.a, c.b);
                // Set again by each input line, so several lines in a row share one tick.
                tickOpen_ = true;
                break;
            case ReplayCommand::ButtonDown:
            case ReplayCommand::ButtonUp:
                input_.Button(c.a, c.kind == ReplayCommand::ButtonDown);
                tickOpen_ = true;
                break;
            case ReplayCommand::Wheel:
                input_.Wheel(c.a * 120);
                tickOpen_ = true;
                break;
            case ReplayCommand::KeyDown:
            case ReplayCommand::KeyUp:
                input_.Key(c.a, c.kind == ReplayCommand::KeyDown);
                tickOpen_ = true;
                break;
            case ReplayCommand::Chord:
                input_.Chord(static_cast<TChord>(c.a));
                tickOpen_ = true;
                break;
            case ReplayCommand::Shot:
                FlushOpenTick();
                // A false from the sink ends the script here; the ticks already run are not
                // undone.
                if (!shot(c.name, Frame())) {
                    error = "line " + std::to_string(c.line) + ": cannot write the shot " + c.name;
                    return false;
                }
                break;
            case ReplayCommand::Digest:
                // Input given before the digest line is thus already in the world that is
                // digested.
                FlushOpenTick();
                digest(WorldDigest());
                break;
        }
    }
    // Input at the end of the script still gets its tick, and a later Run starts with none open.
    FlushOpenTick();
    return true;
}
