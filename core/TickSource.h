#pragma once
// The fixed-rate tick source: each pass draws one frame, then delivers as many
// process ticks as 60 per second of real time require. A frame is drawn only
// when a tick has run since the last one (or the window asked for one): the
// frames between two ticks would show the same world, and drawing them would
// only burn the machine.
#include <cstdint>
#include <functional>

// A monotonic counter and its frequency; tests drive the source with a fake.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual int64_t Counter() = 0;
    virtual int64_t Frequency() = 0;
};

class TickSource {
public:
    static constexpr int32_t FPS = 60;
    static constexpr double MaxTicksPerPass = 8.0;

    explicit TickSource(TickClock& clock);

    std::function<void()> OnRender;
    std::function<void()> OnProcess;

    // One pass of the idle loop. Returns the number of ticks delivered.
    int Pass();
    // While OnProcess runs: where on the clock the span of the tick being
    // delivered ends. The ticks of a pass cover the time up to the pass but
    // for the fraction of a tick still owed, one sixtieth of a second each,
    // the last ending latest.
    int64_t TickEnd() const { return tickEnd_; }

    bool MayProcess() const { return mayProcess_; }
    bool MayRender() const { return mayRender_; }
    void SetMayProcess(bool on) { mayProcess_ = on; }
    // Ignored while rendering is suspended by deactivation; reactivation
    // restores it.
    void SetMayRender(bool on);
    void Deactivate();
    void Activate();
    // The window's picture was lost (exposed, resized): draw at the next pass.
    void RequestFrame() { frameDue_ = true; }
    // Whether the next pass would draw; the platform waits for the next tick
    // when it would not.
    bool FrameDue() const { return mayRender_ && frameDue_; }

    // Seconds until the carried count reaches the next whole tick; the
    // platform waits this long when a pass has no frame to draw.
    double SecondsUntilNextTick() const;
    double Owed() const { return owed_; }

private:
    TickClock& clock_;
    bool mayProcess_ = false;
    bool mayRender_ = false;
    bool renderSuspended_ = false;
    bool started_ = false;
    bool frameDue_ = true;
    int64_t last_ = 0;
    int64_t tickEnd_ = 0;
    double owed_ = 0;
};
