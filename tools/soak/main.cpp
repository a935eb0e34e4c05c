// migotek-soak: hours of a small child's play in minutes. A seeded world takes
// wild input for a given number of ticks: the pointer flung about, every
// button and the wheel, keys mashed, every panel item and option clicked,
// amounts pushed up to 2000 and back to 10, effects switched on and off, and
// now and then an adult's chord: the panel locked or unlocked, the field
// wiped clean.
// After every tick the world's invariants are checked; the first breach ends
// the run with exit code 1. Built with the sanitizers by tools/soak.sh.
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Items.h"
#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/Sounds.h"
#include "core/InputSource.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "game/Unit1.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "sound/Mixer.h"
#include "tools/offscreen/OffscreenGl.h"

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define MIGOTEK_LEAK_CHECK 1
#endif
#endif

namespace {

// The child's hands. Its own generator: the world's draws stay the world's.
class Toddler {
public:
    Toddler(ScriptedInput& input, uint64_t seed) : in_(input), rng_(seed) {}

    // This tick's input.
    void Act(int64_t tick) {
        // Each chord once early, whatever the hands are doing, so that a
        // short run strikes them too: the field cleared when it has filled,
        // the panel locked a while.
        if (tick == 1500) Strike(TChord::ClearField);
        if (tick == 2000 && !PanelLocked) Strike(TChord::LockPanel);
        if (tick == 2400 && PanelLocked) Strike(TChord::LockPanel);
        if (plan_.empty()) Improvise(tick);
        if (!plan_.empty()) {
            plan_.front()();
            plan_.pop_front();
        }
    }
    int Struck(TChord chord) const { return struck_[static_cast<size_t>(chord)]; }

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void Strike(TChord chord) {
        in_.Chord(chord);
        ++struck_[static_cast<size_t>(chord)];
    }
    void Release() {
        in_.Button(0, false);
        in_.Button(1, false);
        in_.Button(2, false);
    }
    // To item k of the panel: the top-left corner first (the pointer is
    // clamped), then right to the item's middle (one count is 2 world units).
    void ToItem(int k) {
        plan_.push_back([this] { Release(); in_.Move(-2000, -2000); });
        plan_.push_back([this, k] { in_.Move(33 * k + 16, 0); });
    }
    void Click(int button) {
        plan_.push_back([this, button] { in_.Button(button, true); });
        plan_.push_back([this, button] { in_.Button(button, false); });
    }
    // Down into the option row and along it to option m.
    void ToOption(int m) {
        plan_.push_back([this] { in_.Move(-2000, 35); });
        plan_.push_back([this, m] { in_.Move(33 * m + 16, 0); });
    }

    void Improvise(int64_t tick) {
        // Now and then everything is switched off, so that painting without
        // end never grows the world without end.
        if (tick % 20000 == 19999) {
            if (PanelLocked) Strike(TChord::LockPanel);  // locked, it takes no click
            for (int item = 2; item <= 10; ++item) {
                const int s = ItemRules[size_t(item)].Switch;
                if (s < 0) continue;
                ToItem(item);
                Click(1);
                if (!EffectOn[s]) Click(1);  // it was off: on, then off again
            }
            return;
        }
        if (Chance(0.004)) {  // the panel: an item, perhaps an option
            const int item = Uniform(0, 11);
            ToItem(item);
            Click(Chance(0.5) ? 0 : 1);
            if (Chance(0.6)) {
                ToOption(Uniform(0, 9));
                Click(0);
            }
            return;
        }
        if (Chance(0.0003)) {  // an amount pushed to the top and back down
            const int item = Uniform(2, 10);
            if (!ItemRules[size_t(item)].HasAmount) return;
            ToItem(item);
            Click(0);
            ToOption(1);
            for (int i = 0; i < 200; ++i) Click(0);
            plan_.push_back([this] { in_.Move(-33, 0); });
            for (int i = 0; i < 200; ++i) Click(0);
            return;
        }
        // An adult's chords, rarely: the field must fill up between two clean
        // slates, and a lock is undone sooner than struck, or the child's
        // clicks would mostly meet a locked panel.
        if (Chance(PanelLocked ? 1.0 / 600 : 1.0 / 3000)) Strike(TChord::LockPanel);
        if (Chance(1.0 / 4000)) Strike(TChord::ClearField);

        // Plain mayhem.
        if (Chance(0.05))
            in_.Move(Uniform(-2000, 2000), Uniform(-2000, 2000));
        else
            in_.Move(Uniform(-40, 40), Uniform(-40, 40));
        for (int b = 0; b < 5; ++b)
            if (Chance(b < 2 ? 0.03 : 0.005)) in_.Button(b, Chance(0.5));
        if (Chance(0.02)) in_.Wheel(120 * Uniform(-20, 20));
        if (Chance(0.1)) in_.Key(Uniform(0, 255), true);
        if (Chance(0.1)) in_.Key(Uniform(0, 255), false);
        if (Chance(0.01))
            for (int k = 0; k < 256; ++k) in_.Key(k, false);
    }

    ScriptedInput& in_;
    std::mt19937_64 rng_;
    std::deque<std::function<void()>> plan_;
    std::array<int, ChordCount> struck_{};
};

std::string Breach;
void Require(bool ok, const std::string& what) {
    if (!ok && Breach.empty()) Breach = what;
}

// What must hold after every tick, whatever the child did.
void CheckWorld() {
    for (const TKind& k : Kinds)
        if (std::string why = k.Check(); !why.empty()) Require(false, why);
    Require(std::isfinite(MouseX) && std::isfinite(MouseY), "the pointer is not finite");
    Require(0 <= MouseX && MouseX <= WorldWidth && 0 <= MouseY && MouseY <= WorldHeight,
            "the pointer left the playfield");
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

size_t ObjectCount() { return WorldObjects(); }

int Fail(const std::string& why) {
    std::fprintf(stderr, "migotek-soak: %s\n", why.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "Usage: migotek-soak TICKS SEED [FRAME_EVERY]\n"
                     "Runs TICKS ticks of wild input from SEED, checking the world after each;\n"
                     "draws a frame every FRAME_EVERY ticks (default 5000, 0 = never).\n");
        return 2;
    }
    const long long ticks = std::atoll(argv[1]);
    const uint64_t seed = std::strtoull(argv[2], nullptr, 0);
    const long long frameEvery = argc > 3 ? std::atoll(argv[3]) : 5000;
    if (ticks <= 0) return Fail("TICKS must be positive");

    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || chdir(self.parent_path().c_str()) != 0) return Fail("cannot find my own folder");
    const int32_t width = 1280, height = 720;
    OffscreenGl gl(width, height);
    if (!gl.Ok()) return Fail(gl.Error());
    SetWindowSize(width, height);
    ScriptedInput input;
    Inp = &input;
    if (!StartGame()) return 1;
    ResetWorld(width, height);
    input.Initialise();
    RandomSeed(seed);

    Toddler child(input, seed ^ 0x9E3779B97F4A7C15ull);
    // Every sound the child makes is played, a tick's worth at a time; what
    // comes out must stay finite and under the synth's ceiling.
    TMixer mixer(48000);
    SoundSink = &mixer;
    std::vector<float> samples(800);
    long startKiB = 0, peakKiB = 0;
    size_t peakObjects = 0;
    for (long long t = 0; t < ticks; ++t) {
        child.Act(t);
        ProcessTick();
        CheckWorld();
        mixer.Fill(samples.data(), static_cast<int32_t>(samples.size()));
        for (float x : samples)
            if (!(std::fabs(x) <= TSynth::Ceiling)) Breach = "a sample of " + std::to_string(x);
        if (!Breach.empty()) {
            std::fprintf(stderr, "migotek-soak: after tick %lld (seed %llu): %s\n", t + 1,
                         static_cast<unsigned long long>(seed), Breach.c_str());
            return 1;
        }
        if (frameEvery > 0 && (t + 1) % frameEvery == 0) RenderFrame();
        peakObjects = std::max(peakObjects, ObjectCount());
        if (t == 999) startKiB = ResidentKiB();
        if ((t + 1) % 100000 == 0 || t + 1 == ticks) {
            const long now = ResidentKiB();
            peakKiB = std::max(peakKiB, now);
            std::printf("tick %lld: %zu objects, resident %ld KiB\n", t + 1, ObjectCount(), now);
            std::fflush(stdout);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("done: %lld ticks, seed %llu, most objects at once %zu, resident after 1000 ticks %ld KiB, "
                "peak resident %ld KiB, chords struck: panel lock %d, clean slate %d\n",
                ticks, static_cast<unsigned long long>(seed), peakObjects, startKiB, usage.ru_maxrss,
                child.Struck(TChord::LockPanel), child.Struck(TChord::ClearField));
    std::fflush(nullptr);
#ifdef MIGOTEK_LEAK_CHECK
    // Whatever the world still owns is reachable; anything else is a leak.
    if (__lsan_do_recoverable_leak_check() != 0) {
        std::fprintf(stderr, "migotek-soak: leaks found\n");
        _exit(1);
    }
#endif
    // As the program does: the world is not freed at exit.
    _exit(0);
}
