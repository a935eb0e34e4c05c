#pragma once
// What the program needs of its mouse and keyboard, read once per tick. The
// platform queues its events, each stamped with the time it happened on the
// tick clock; each tick takes the events of its own span of time, so that
// motion, buttons, wheel and keys arrive in the tick they happened in, however
// many ticks a pass of the loop runs. Tests and the replay tool script it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>

// The adults' chords, Ctrl+Alt with a key: commands to the world, never a
// child's letter.
enum class TChord : int32_t { LockPanel, ClearField };
constexpr int32_t ChordCount = 2;

struct TInputEvent {
    enum Kind : uint8_t { Motion, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Chord };
    int64_t Time;  // on the tick clock (TickClock's counter)
    Kind What;
    int32_t A;  // motion dx, a button (0 left, 1 right, 2 middle, 3, 4), a wheel value, a key code, a TChord
    int32_t B;  // motion dy, positive toward the user
};

class InputSource {
public:
    static constexpr int64_t Always = std::numeric_limits<int64_t>::max();

    virtual ~InputSource() = default;

    virtual void Initialise() {}
    // Once per tick: previous keys := current keys, motion and wheel start
    // from zero, then the tick takes its events: those stamped up to the end
    // of its span (CloseTickAt), in the order they were queued. Events
    // stamped later wait for a later tick; an event stamped earlier than a
    // tick already run (clock jitter) goes to this one. A button that was
    // pressed in this tick and is let go again (or the other way round) ends
    // the tick's events there: the press counts in this tick and the release
    // in the next, so a press is never lost, however short.
    virtual void Update();

    // The end of the span of the tick about to run; Always (the default)
    // gives it every queued event.
    void CloseTickAt(int64_t time) { closeAt_ = time; }
    void Queue(const TInputEvent& event) { queue_.push_back(event); }
    std::size_t Queued() const { return queue_.size(); }

    // The tick's motion, held to 32 bits: however much a device sends in a
    // tick, the sum stops at the limits instead of wrapping round.
    int32_t MotionX() const { return Held(motionX_); }
    int32_t MotionY() const { return Held(motionY_); }  // positive = toward the user
    // The same, whole: what the events queued for the tick added up to.
    int64_t WholeMotionX() const { return motionX_; }
    int64_t WholeMotionY() const { return motionY_; }
    int32_t WheelValue() const { return wheel_; }
    // State of the last event read for button b since start-up; both 0 before
    // its first event, and for b outside 0..7.
    int32_t LastButtonEventDown(int b) const { return (b >= 0 && b < 8) ? down_[b] : 0; }
    int32_t LastButtonEventUp(int b) const { return (b >= 0 && b < 8) ? up_[b] : 0; }
    // Scan codes are PC set-1 numbers (0x1E is A, 0x02 is 1, ...), of the key
    // that types the character on the user's layout (core/KeyTable.h). True
    // when the key is down now and was up at the previous read, and also when
    // it was pressed since the previous read but is up again or was held at
    // both reads: a quick tap between two ticks still counts.
    bool KeyWentDown(int code) const {
        return code >= 0 && code < 256 && ((keys_[code] && !prevKeys_[code]) || pressed_[code]);
    }
    // The chord was struck in this tick.
    bool ChordStruck(TChord chord) const { return chords_[static_cast<std::size_t>(chord)]; }

protected:
    void BeginUpdate() {
        prevKeys_ = keys_;
        pressed_.fill(false);
        chords_.fill(false);
        motionX_ = motionY_ = 0;
        wheel_ = 0;
    }
    // Drops what is queued, and lets go of every key: the devices are not
    // ours while the window is not in front.
    void Forget() {
        queue_.clear();
        keys_.fill(false);
    }
    std::array<bool, 256> keys_{};
    std::array<bool, 256> prevKeys_{};
    // Keys pressed (not repeated) since the previous read.
    std::array<bool, 256> pressed_{};

private:
    // Applies one event to this tick; false when it must wait for the next.
    bool Take(const TInputEvent& e, std::array<bool, 8>& changed);
    static int32_t Held(int64_t v) {
        if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    }

    std::deque<TInputEvent> queue_;
    int64_t closeAt_ = Always;
    std::array<bool, ChordCount> chords_{};
    // Summed wide: 2^32 events of a tick would be needed to overflow them.
    int64_t motionX_ = 0, motionY_ = 0;
    int32_t wheel_ = 0;
    std::array<int32_t, 8> down_{}, up_{};
};

// A source fed by calls: the headless one that tests and the replay tool use.
// What is fed between two updates happens at once, in the next update's
// tick, in the order fed.
class ScriptedInput : public InputSource {
public:
    void Move(int32_t dx, int32_t dy) { Queue({0, TInputEvent::Motion, dx, dy}); }
    void Wheel(int32_t value) { Queue({0, TInputEvent::Wheel, value, 0}); }
    void Button(int b, bool pressed) {
        Queue({0, pressed ? TInputEvent::ButtonDown : TInputEvent::ButtonUp, b, 0});
    }
    void Key(int code, bool down) { Queue({0, down ? TInputEvent::KeyDown : TInputEvent::KeyUp, code, 0}); }
    void Chord(TChord chord) { Queue({0, TInputEvent::Chord, static_cast<int32_t>(chord), 0}); }
};

// The program's input source; set by whoever hosts the world before InitGame.
// Written by: the platform, tests, the replay tool.
extern InputSource* Inp;
