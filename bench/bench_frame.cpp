// The cost of one ProcessTick and one RenderFrame against the 1/60 s that
// one tick may take: at the start state, in the world a child makes in two
// minutes, under a heavy load, at full load, and per kind. Every world is
// built as the program builds it: the 1920 x 1080 viewport set first, the real
// pictures loaded. Each frame case also runs under a 1 x 1 scissor, which
// leaves the submission of the frame and hardly any filling.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "creatures/UnitMuchy.h"
#include "creatures/UnitRobaki.h"
#include "creatures/UnitRybki.h"
#include "creatures/UnitWaz.h"
#include "objects/UnitButtons.h"
#include "objects/UnitKulki.h"
#include "objects/UnitParticles.h"
#include "objects/UnitPestki.h"
#include "objects/UnitZnaki.h"
#include "game/FrameLoop.h"
#include "core/Host.h"
#include "core/Items.h"
#include "core/InputSource.h"
#include "core/MathHelpers.h"
#include "core/Pointer.h"
#include "core/Random.h"
#include "game/Unit1.h"
#include "core/World.h"
#include "game/Kinds.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "tools/offscreen/OffscreenGl.h"
#include "bench/FillCount.h"

namespace {

constexpr int32_t ScreenWidth = 1920, ScreenHeight = 1080;
constexpr int HeavyParticles = 20000;
constexpr int HeavySeeds = 5000;
// The most the fish switch allows (amount 2000).
constexpr int HeavyFish = 100;
// The most each box switch allows (amount 2000), and a long painting session.
constexpr int MostBoxesOfAKind = 100;
constexpr int PaintedBoxes = 300;
// The most the letter switch allows (amount 2000), and a long painting.
constexpr int MostLetters = 100;
constexpr int PaintedLetters = 300;
// The most the fly switch allows (amount 2000), and a long painting session.
constexpr int HeavyFlies = 400;
constexpr int PaintedFlies = 3000;
// The most the snake switch allows (amount 2000), and a long painting session:
// some 20000 segments in all.
constexpr int MostSnakes = 100;
constexpr int PaintedSnakes = 300;
// The most the worm switch allows (amount 2000).
constexpr int HeavyWorms = 400;

ScriptedInput Input;

// A burst-like particle somewhere in the playfield; it fades in about 100
// ticks, so a heavy world loses some 200 of them per tick.
void AddBurstParticle() {
    const double x = Random() * WorldWidth;
    const double y = Random() * WorldHeight;
    const double vx = (Random() - 0.5) * 6;
    const double vy = (Random() - 0.5) * 6;
    const double r = Random(), g = Random(), b = Random();
    const double alpha = 1 - Random() * 0.1;
    const double size = Random() * 10 + 3;
    TParticle::Create(9999, x, y, vx, vy, r, g, b, alpha, size, -1, -1, false, 1, 10);
}

void TopUpParticles() {
    while (ParticlesList.Count() < HeavyParticles) AddBurstParticle();
}

// The world as the program sizes it on a 1920 x 1080 screen (800 x 450),
// before any frame is drawn.
void StartWorld() {
    SetWindowSize(ScreenWidth, ScreenHeight);
    ResetWorld(ClientWidth, ClientHeight);
    RandomSeed(1);
}

void AddFlies(int count) {
    for (int i = 0; i < count; ++i) TMucha::CreateRandom();
}

// As many worms as the switch allows, a third in each mode.
void AddWorms() {
    EffectOn[SwitchWorms] = true;
    EffectAmount[ItemWorms] = 2000;
    for (int i = 0; i < HeavyWorms; ++i) TRobak::CreateRandom()->Mode = uint8_t(i % 3);
}

void HeavyWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchRain] = EffectOn[SwitchSnow] = true;
    for (int i = 0; i < HeavySeeds; ++i) {
        const int32_t leaf = Random(4);
        const double x = Random() * WorldWidth;
        const double y = Random() * WorldHeight;
        TPestka::Create(leaf, x, y, 0, 0, 1, 1, 1, Random() * 2 + 1);
    }
    EffectOn[SwitchFish] = true;
    EffectAmount[ItemFish] = 2000;
    // Half of them seeking seeds, the costliest of their modes.
    for (int i = 0; i < HeavyFish; ++i) TRybka::CreateRandom()->Mode = i % 2 == 0 ? 2 : 1;
    EffectOn[SwitchLetters] = true;
    EffectAmount[ItemLetters] = 2000;
    for (int i = 0; i < MostLetters; ++i) TZnak::CreateRandom()->GrowTimer = 0;
    EffectOn[SwitchFlies] = true;
    EffectAmount[ItemFlies] = 2000;
    AddFlies(HeavyFlies);
    AddWorms();
    TopUpParticles();
    // Let rain and snow reach their steady numbers.
    for (int i = 0; i < 120; ++i) {
        ProcessTick();
        TopUpParticles();
    }
}

// Objects as a painting tool leaves them, at random places of the field
// with a little speed of their own.
struct PaintedAt {
    double X, Y, VX, VY;
};
PaintedAt RandomPlace() {
    const double x = Random() * WorldWidth;
    const double y = Random() * WorldHeight;
    return {x, y, Random() - 0.5, Random() - 0.5};
}

void PaintSeeds(int count) {
    for (int i = 0; i < count; ++i) {
        const PaintedAt p = RandomPlace();
        TPestka::Create(Random(4), p.X, p.Y, p.VX, p.VY, 1, 1, 1, Random() * 2 + 1);
    }
}

// Boxes of both kinds, alternating.
void PaintBoxes(int count) {
    for (int i = 0; i < count; ++i) {
        const PaintedAt p = RandomPlace();
        TButtonBox::Create(i % 2, p.X, p.Y, p.VX, p.VY, i % 2);
    }
}

template <typename Kind>
void PaintMoving(int count) {
    for (int i = 0; i < count; ++i) {
        const PaintedAt p = RandomPlace();
        Kind::Create(p.X, p.Y, p.VX, p.VY);
    }
}

void PaintFlies(int count) {
    for (int i = 0; i < count; ++i) {
        const PaintedAt p = RandomPlace();
        TMucha::Create(p.X, p.Y, p.VX, p.VY, Random(20) + 5);
    }
}

void PaintWorms(int count) {
    for (int i = 0; i < count; ++i) {
        const PaintedAt p = RandomPlace();
        TRobak::Create(Random(10) + 4, p.X, p.Y);
    }
}

// Painted snakes of the tool's lengths until they have about this many
// segments in all.
void PaintSnakeSegments(int segments) {
    while (segments > 0) {
        const int32_t count = Random(50) + 20;
        const PaintedAt p = RandomPlace();
        TWaz::Create(count, p.X, p.Y, p.VX, p.VY, true);
        segments -= count;
    }
}

void PaintParticles(int count) {
    for (int i = 0; i < count; ++i) AddBurstParticle();
}

// About two minutes of a child's play: some 200 fish, 1,500 objects drawn
// from sprites and shapes, a few snakes, rain and snow.
void TwoMinutesWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchRain] = EffectOn[SwitchSnow] = true;
    PaintMoving<TRybka>(200);
    PaintSeeds(400);
    PaintBoxes(300);
    PaintMoving<TZnak>(200);
    PaintMoving<TKulka>(200);
    PaintFlies(200);
    PaintWorms(200);
    PaintSnakeSegments(400);
    PaintParticles(300);
    // Letters grown, snakes unfolded, balls fallen, rain and snow steady.
    for (int i = 0; i < 120; ++i) ProcessTick();
}

// Every effect switched on at amount 2000 with its allowed number reached,
// and a few thousand painted objects of each kind on top (of the snake, that
// many segments). The pointer rests on the field, so things pulse under it.
constexpr int PaintedPerKind = 2000;
void FullLoadWorld() {
    StartWorld();
    TitleTimer = 0;
    for (bool& on : EffectOn) on = true;
    for (int32_t& amount : EffectAmount) amount = 2000;
    for (int i = 0; i < MostBoxesOfAKind; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
    }
    for (int i = 0; i < MostLetters; ++i) TZnak::CreateRandom();
    for (int i = 0; i < MostSnakes; ++i) TWaz::CreateRandom(Random(50) + 20, true);
    AddFlies(HeavyFlies);
    for (int i = 0; i < HeavyWorms; ++i) TRobak::CreateRandom();
    for (int i = 0; i < 100; ++i) TKulka::CreateRandom();
    for (int i = 0; i < HeavyFish; ++i) TRybka::CreateRandom();
    PaintParticles(PaintedPerKind);
    PaintSeeds(PaintedPerKind);
    PaintBoxes(PaintedPerKind);
    PaintMoving<TZnak>(PaintedPerKind);
    PaintSnakeSegments(PaintedPerKind);
    PaintFlies(PaintedPerKind);
    PaintWorms(PaintedPerKind);
    PaintMoving<TKulka>(PaintedPerKind);
    PaintMoving<TRybka>(PaintedPerKind);
    MouseX = WorldWidth / 2.0;
    MouseY = WorldHeight / 2.0;
    for (int i = 0; i < 120; ++i) ProcessTick();
}

// Only fish, as many as the switch allows, half of them seeking seeds.
void FishWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchFish] = true;
    EffectAmount[ItemFish] = 2000;
    for (int i = 0; i < HeavyFish; ++i) TRybka::CreateRandom()->Mode = i % 2 == 0 ? 2 : 1;
    for (int i = 0; i < 100; ++i) {
        const int32_t leaf = Random(4);
        const double x = Random() * WorldWidth;
        const double y = Random() * WorldHeight;
        TPestka::Create(leaf, x, y, 0, 0, 1, 1, 1, 2);
    }
}

// Boxes of both kinds at the most their switches allow, and a few hundred
// painted ones on top, in a 1920 x 1080 playfield set up as the program sets
// it up before its first tick.
void BoxesWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchShapeBoxes] = EffectOn[SwitchLeafBoxes] = true;
    EffectAmount[ItemShapeBoxes] = EffectAmount[ItemLeafBoxes] = 2000;
    for (int i = 0; i < MostBoxesOfAKind; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
    }
    for (int i = 0; i < PaintedBoxes; ++i) {
        const int32_t kind = i % 2;
        const double x = Random() * WorldWidth;
        const double y = Random() * WorldHeight;
        const double vx = (Random() - 0.5) * 4;
        const double vy = (Random() - 0.5) * 4;
        TButtonBox::Create(kind, x, y, vx, vy, kind);
    }
    // The pointer on the field, so that boxes pass under it and pulse.
    MouseX = WorldWidth / 2.0;
    MouseY = WorldHeight / 2.0;
}

// Letters alone: as many as the switch allows and a few hundred painted,
// all grown, some of them shrinking after a key press. The world is the
// program's own 1920 x 1080 one, viewport set as at start-up.
void LettersWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchLetters] = true;
    EffectAmount[ItemLetters] = 2000;
    for (int i = 0; i < MostLetters + PaintedLetters; ++i) {
        TZnak* z = TZnak::CreateRandom();
        z->GrowTimer = 0;
        if (i % 10 == 0) z->BurstTimer = 1 + Random(40);
    }
}

// Only flies, as many as the switch allows.
void FlyWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchFlies] = true;
    EffectAmount[ItemFlies] = 2000;
    AddFlies(HeavyFlies);
}

// Flies painted far beyond the allowed number, the switch off.
void PaintedFlyWorld() {
    StartWorld();
    TitleTimer = 0;
    AddFlies(PaintedFlies);
}

// Snakes at the most the switch allows, the first led by the pointer, and a
// few hundred painted ones, over the boxes the box switches bring by
// themselves, in the 1920 x 1080 playfield.
void WazWorld() {
    StartWorld();
    TitleTimer = 0;
    EffectOn[SwitchSnake] = true;
    EffectAmount[ItemSnake] = 2000;
    EffectOn[SwitchShapeBoxes] = EffectOn[SwitchLeafBoxes] = true;
    for (int i = 0; i < 5; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
    }
    TWaz::CreateRandom(Random(50) + 30, false);
    for (int i = 1; i < MostSnakes; ++i) TWaz::CreateRandom(Random(50) + 20, true);
    for (int i = 0; i < PaintedSnakes; ++i) {
        const int32_t count = Random(50) + 20;
        const double x = Random() * WorldWidth;
        const double y = Random() * WorldHeight;
        const double vx = (Random() - 0.5) * 4;
        const double vy = (Random() - 0.5) * 4;
        TWaz::Create(count, x, y, vx, vy, true);
    }
    // Let the chains unfold from their heads.
    for (int i = 0; i < 60; ++i) ProcessTick();
}

// Only balls, dropped along the floor and left to settle into a pile, in the
// real 1920 x 1080 playfield (800 x 450). Thousands of balls cannot all lie
// on the floor: they fill the field, each touching dozens of others.
void BallWorld(int balls) {
    StartWorld();
    TitleTimer = 0;
    for (int i = 0; i < balls; ++i) {
        const double x = Random() * WorldWidth;
        const double y = Random() * 60 + 40;
        TKulka::Create(x, y, 0, 0);
    }
    for (int i = 0; i < 300; ++i) ProcessTick();
}

// Touching pairs, counted once, as the world stands.
int BallContacts() {
    int n = 0;
    for (const TKulka* a : KulkiList)
        for (const TKulka* b : KulkiList)
            n += a < b && Distance(a->X, a->Y, b->X, b->Y) <= a->Size + b->Size;
    return n;
}

// Only worms, as many as the switch allows, with boxes to hide at and seeds
// to eat, in a 1920 x 1080 playfield set up as the program sets it up.
void WormsWorld() {
    StartWorld();
    TitleTimer = 0;
    for (int i = 0; i < 10; ++i) {
        TButtonBox::CreateRandom(0, 0);
        TButtonBox::CreateRandom(1, 1);
    }
    for (int i = 0; i < 200; ++i) {
        const int32_t leaf = Random(4);
        const double x = Random() * WorldWidth;
        const double y = Random() * WorldHeight;
        TPestka::Create(leaf, x, y, 0, 0, 1, 1, 1, 2);
    }
    AddWorms();
    // The pointer on the field, so that the worms near it flee.
    MouseX = WorldWidth / 2.0;
    MouseY = WorldHeight / 2.0;
}

void ReportLoad(benchmark::State& state) {
    for (const TKind& k : Kinds) state.counters[k.Name] = k.Count();
    state.counters["objects"] = double(WorldObjects());
}

void BM_ProcessTick_Start(benchmark::State& state) {
    StartWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

void BM_ProcessTick_Heavy(benchmark::State& state) {
    HeavyWorld();
    for (auto _ : state) {
        ProcessTick();
        state.PauseTiming();
        TopUpParticles();
        state.ResumeTiming();
    }
    ReportLoad(state);
}

void BM_ProcessTick_Fish(benchmark::State& state) {
    FishWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

void BM_ProcessTick_Worms(benchmark::State& state) {
    WormsWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

void BM_ProcessTick_Boxes(benchmark::State& state) {
    BoxesWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

// The shrinking letters are gone within 40 ticks: the world is built afresh
// every 40, so that the load stays.
void BM_ProcessTick_Letters(benchmark::State& state) {
    LettersWorld();
    int ticks = 0;
    for (auto _ : state) {
        ProcessTick();
        if (++ticks % 40 == 0) {
            state.PauseTiming();
            LettersWorld();
            state.ResumeTiming();
        }
    }
    ReportLoad(state);
}

// No button is held, so no fly ends and the load stays the same.
void BM_ProcessTick_Flies(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

void BM_ProcessTick_Waz(benchmark::State& state) {
    WazWorld();
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
}

void BM_ProcessTick_Balls(benchmark::State& state) {
    BallWorld(int(state.range(0)));
    for (auto _ : state) ProcessTick();
    ReportLoad(state);
    state.counters["contacts"] = BallContacts();
}

// The same piles through the plain loop that looks at every pair.
void BM_ProcessKulki_AllPairs(benchmark::State& state) {
    BallWorld(int(state.range(0)));
    for (auto _ : state) ProcessKulki(TBallSearch::AllPairs);
    ReportLoad(state);
}

// Millions of pixels the world's next frame fills, of each sort and in all,
// and the least time filling them takes.
void ReportFill(benchmark::State& state, double wallMs, double cpuMs) {
    const FillCount fill = CountFill(RenderFrame);
    static const char* const Names[FillSortCount] = {"Mpx_opaque", "Mpx_opaque_tex", "Mpx_blend",
                                                     "Mpx_blend_bilinear", "Mpx_blend_trilinear"};
    for (size_t s = 0; s < fill.Pixels.size(); ++s) state.counters[Names[s]] = double(fill.Pixels[s]) / 1e6;
    state.counters["Mpx"] = double(fill.Total()) / 1e6;
    state.counters["floor_ms"] = FillFloorMs(fill);
    // A frame's times over its floor's: the processor's figure holds on a
    // busy machine, where the wall's swings with what else runs.
    const double frames = double(state.iterations());
    state.counters["cpu_ms"] = cpuMs / frames;
    state.counters["floor_cpu_ms"] = FillFloorMs(fill, true);
    state.counters["x_floor"] = wallMs / frames / FillFloorMs(fill);
    state.counters["x_floor_cpu"] = cpuMs / frames / FillFloorMs(fill, true);
}

// glFinish makes the frame's drawing part of its cost, as a swap would.
void BM_RenderFrame(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double w = WallMs(), c = ProcessCpuMs();
        RenderFrame();
        glFinish();
        wall += WallMs() - w;
        cpu += ProcessCpuMs() - c;
    }
    ReportLoad(state);
    ReportFill(state, wall, cpu);
}

// Millions of pixels each kind fills in the world's frame, drawn alone over
// nothing, and the background, title, panel and cursor as "rest"; and the
// processor time each kind's drawing takes over its fill floor's.
void BM_FillByKind(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    static size_t kind = 0;
    auto drawKind = [] {
        SetupScene();
        Kinds[kind].Render();
        FlushDrawing();
    };
    for (auto _ : state) {
        double kinds = 0;
        for (kind = 0; kind < Kinds.size(); ++kind) {
            const FillCount fill = CountFill(drawKind);
            const std::string name = Kinds[kind].Name;
            state.counters[name] = double(fill.Total()) / 1e6;
            kinds += double(fill.Total()) / 1e6;
            if (fill.Total() == 0) continue;
            constexpr int Repeats = 5;
            const double start = ProcessCpuMs();
            for (int i = 0; i < Repeats; ++i) {
                drawKind();
                glFinish();
            }
            state.counters[name + "_x_floor_cpu"] = (ProcessCpuMs() - start) / Repeats / FillFloorMs(fill, true);
        }
        const FillCount all = CountFill(RenderFrame);
        state.counters["rest"] = double(all.Total()) / 1e6 - kinds;
        state.counters["Mpx"] = double(all.Total()) / 1e6;
    }
}

// The frame with its playfield drawn at state.range(0) per cent of the
// window's resolution and scaled up, as a window whose frames cannot keep
// pace draws it.
void BM_ScaledFrame(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    const double scale = double(state.range(0)) / 100;
    for (auto _ : state) {
        DrawFrame(scale);
        EndFrame();
        glFinish();
    }
    ReportLoad(state);
    static double at = 0;
    at = scale;
    const FillCount fill = CountFill([] {
        DrawFrame(at);
        EndFrame();
    });
    state.counters["Mpx"] = double(fill.Total()) / 1e6;
    state.counters["floor_ms"] = FillFloorMs(fill);
}

// The same frame with every pixel but one scissored away: what is left is
// the submission, which a real graphics card does not take off the CPU.
void BM_SubmitFrame(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (auto _ : state) {
        RenderFrame();
        glFinish();
    }
    glDisable(GL_SCISSOR_TEST);
    ReportLoad(state);
}

// Full-load worlds lose their faded particles and eaten seeds: the tick is
// measured in a world rebuilt every 200 ticks, out of the timing.
void BM_ProcessTick_World(benchmark::State& state, void (*makeWorld)()) {
    makeWorld();
    int ticks = 0;
    for (auto _ : state) {
        ProcessTick();
        if (++ticks % 200 == 0) {
            state.PauseTiming();
            makeWorld();
            state.ResumeTiming();
        }
    }
    ReportLoad(state);
}

// Warm-up first, then enough frames that the figure is not one slow frame.
void Frame(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);
}
void Tick(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3)->MinTime(1.0);
}

BENCHMARK(BM_ProcessTick_Start)->Apply(Tick);
BENCHMARK_CAPTURE(BM_ProcessTick_World, TwoMinutes, TwoMinutesWorld)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Heavy)->Apply(Tick);
BENCHMARK_CAPTURE(BM_ProcessTick_World, FullLoad, FullLoadWorld)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Fish)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Boxes)->Apply(Tick);
BENCHMARK_CAPTURE(BM_ProcessTick_Flies, Allowed, FlyWorld)->Apply(Tick);
BENCHMARK_CAPTURE(BM_ProcessTick_Flies, Painted, PaintedFlyWorld)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Waz)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Worms)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Letters)->Apply(Tick);
BENCHMARK(BM_ProcessTick_Balls)->Arg(100)->Arg(1000)->Arg(5000)->Apply(Tick);
BENCHMARK(BM_ProcessKulki_AllPairs)->Arg(100)->Arg(1000)->Arg(5000)->Apply(Tick);

// The driver may draw on threads of its own: only wall time tells the cost.
#define FRAME_CASE(Name, World)                                \
    BENCHMARK_CAPTURE(BM_RenderFrame, Name, World)->Apply(Frame); \
    BENCHMARK_CAPTURE(BM_SubmitFrame, Name, World)->Apply(Frame)
FRAME_CASE(Start, StartWorld);
BENCHMARK_CAPTURE(BM_ScaledFrame, Start, StartWorld)->Arg(50)->Arg(25)->Apply(Frame);
BENCHMARK_CAPTURE(BM_ScaledFrame, TwoMinutes, TwoMinutesWorld)->Arg(75)->Arg(50)->Arg(25)->Apply(Frame);
BENCHMARK_CAPTURE(BM_ScaledFrame, Heavy, HeavyWorld)->Arg(50)->Arg(25)->Apply(Frame);
BENCHMARK_CAPTURE(BM_FillByKind, TwoMinutes, TwoMinutesWorld)->Iterations(1);
BENCHMARK_CAPTURE(BM_FillByKind, Heavy, HeavyWorld)->Iterations(1);
FRAME_CASE(TwoMinutes, TwoMinutesWorld);
FRAME_CASE(Heavy, HeavyWorld);
FRAME_CASE(FullLoad, FullLoadWorld);
FRAME_CASE(Fish, FishWorld);
FRAME_CASE(Boxes, BoxesWorld);
FRAME_CASE(Letters, LettersWorld);
FRAME_CASE(Flies, FlyWorld);
FRAME_CASE(PaintedFlies, PaintedFlyWorld);
FRAME_CASE(Waz, WazWorld);
FRAME_CASE(Worms, WormsWorld);

}  // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists("dane/font.tga")) {
        std::fprintf(stderr, "run from the build folder, where dane/ is\n");
        return 1;
    }
    OffscreenGl gl(ScreenWidth, ScreenHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "no offscreen OpenGL: %s\n", gl.Error().c_str());
        return 1;
    }
    SetWindowSize(ScreenWidth, ScreenHeight);
    Inp = &Input;
    if (!StartGame()) return 1;
    benchmark::AddCustomContext("renderer",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What sound costs the tick: the heavy world with rain and snow, the right
// button held and the pointer sweeping across it, so that things burst
// tick after tick; once with the mixer as the sink and once silent. The
// audio thread's share is rendered outside the timing, as SDL's own thread
// would, and measured by itself below.
#include <vector>

#include "core/Sounds.h"
#include "sound/Mixer.h"

namespace {

// The mixer, counting what it is handed.
class CountingSink : public TSoundSink {
public:
    explicit CountingSink(TMixer& mixer) : mixer_(mixer) {}
    void Play(const TSound& sound) override {
        ++Played;
        mixer_.Play(sound);
    }
    void Weather(float rain, float snow) override { mixer_.Weather(rain, snow); }
    int64_t Played = 0;

private:
    TMixer& mixer_;
};

void BM_ProcessTick_HeavyPopping(benchmark::State& state, bool sound) {
    HeavyWorld();
    TMixer mixer(48000);
    CountingSink sink(mixer);
    SoundSink = sound ? &sink : nullptr;
    std::vector<float> samples(800);
    Input.Button(1, true);
    int32_t sweep = 0;
    for (auto _ : state) {
        ProcessTick();
        state.PauseTiming();
        TopUpParticles();
        // Across the field and back, 4 world units a tick.
        Input.Move((sweep++ / 100) % 2 == 0 ? 2 : -2, 0);
        mixer.Fill(samples.data(), int32_t(samples.size()));
        state.ResumeTiming();
    }
    Input.Button(1, false);
    Input.Update();
    SoundSink = nullptr;
    ReportLoad(state);
    state.counters["sounds"] = double(sink.Played);
    state.counters["dropped"] = mixer.Dropped();
}

// One second of audio with every voice busy, rain and snow: the audio
// thread's cost against the second it has.
void BM_SynthSecond(benchmark::State& state) {
    TSynth synth(48000);
    synth.SetWeather(1, 1);
    std::vector<float> samples(48000);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            synth.Start({TSoundKind(i % SoundKindCount), 20.0f + float(i), 1});
            synth.Render(samples.data() + i * 4800, 4800);
        }
        benchmark::DoNotOptimize(samples.data());
    }
}

// The same 600 ticks of the same world each time: on and off side by side.
BENCHMARK_CAPTURE(BM_ProcessTick_HeavyPopping, Silent, false)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessTick_HeavyPopping, Sound, true)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthSecond)->Unit(benchmark::kMillisecond);

}  // namespace
