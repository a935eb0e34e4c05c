// Positions (fingers, pens, absolute pointers) reach the world as the counts
// that bring its pointer there, fingers as buttons, and only the playfield's
// window moves anything. The world's own pointer step follows the counts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/Pointer.h"
#include "core/World.h"
#include "platform/PointerPlace.h"
#include "platform/PointerWatch.h"
#include "platform/SdlInput.h"

namespace {

constexpr Uint32 Playfield = 7;

// A motion as the watch sends it: through SDL's queue.
SDL_Event Watched(TPointerMotion::Kind kind, double x, double y) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    PushPointerMotion({kind, x, y});
    // Read to the end, as the program reads: SDL ends each read with a mark.
    SDL_Event e{}, found{};
    int motions = 0;
    while (SDL_PollEvent(&e) != 0) {
        TPointerMotion m{};
        if (PointerMotionOf(e, m)) found = e, ++motions;
    }
    EXPECT_EQ(motions, 1);
    return found;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, double x, double y, Uint32 window = Playfield) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = float(x);
    e.tfinger.y = float(y);
    e.tfinger.windowID = window;
    return e;
}

// What the system says of the fingers, through SDL's queue as the watch sends it.
SDL_Event News(TTouchNews::Kind kind, int fingers = 0) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
    PushTouchNews({kind, fingers});
    SDL_Event e{}, found{};
    int news = 0;
    while (SDL_PollEvent(&e) != 0) {
        TTouchNews n{};
        if (TouchNewsOf(e, n)) found = e, ++news;
    }
    EXPECT_EQ(news, 1);
    return found;
}

SDL_Event Mouse(int dx, int dy, Uint32 window = Playfield, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.windowID = window;
    e.motion.which = which;
    return e;
}

SDL_Event Button(Uint8 button, bool down, Uint32 window = Playfield, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.windowID = window;
    e.button.which = which;
    return e;
}

// The toy on a window of the given size: the input source and the world's
// pointer, which starts at the world's bottom-left corner.
struct Toy {
    SdlInput In;
    int64_t Now = 0;
    Toy(int w, int h, bool watched = true) {
        SetWindowSize(w, h);
        In.SetPlayfield(Playfield, w, h, WorldWidth, WorldHeight);
        In.SetWatched(watched);
        Inp = &In;
        MouseX = MouseY = 0;
        RawPointerX = RawPointerY = 0;
        LeftDown = RightDown = false;
        In.Stamp(Now);
    }
    // One read of the events, then one tick.
    void Tick() {
        In.Stamp(Now += 10);
        In.Update();
        PointerStep();
    }
    // The world point under a window point.
    static double WorldX(double x, double w) { return x * WorldWidth / w; }
    static double WorldY(double y, double h) { return (1.0 - y / h) * WorldHeight; }
};

TEST(PointerPlace, APositionPutsTheWorldsPointerUnderIt) {
    const struct {
        int w, h;
    } windows[] = {{1280, 720}, {1920, 1080}, {1024, 768}};
    const struct {
        double x, y;
    } points[] = {{0, 0}, {640, 360}, {1, 719}, {1279, 0}, {333.5, 77.25}, {1000, 500}, {17, 400}};
    for (const auto& w : windows) {
        for (const auto& p : points) {
            const double x = p.x * w.w / 1280, y = p.y * w.h / 720;
            SCOPED_TRACE(testing::Message() << w.w << "x" << w.h << " at " << x << "," << y);
            Toy toy(w.w, w.h);
            // From wherever the mouse had left it.
            toy.In.HandleEvent(Watched(TPointerMotion::Counts, 37, -12));
            toy.Tick();
            toy.In.HandleEvent(Watched(TPointerMotion::Position, x, y));
            toy.Tick();
            EXPECT_NEAR(MouseX, Toy::WorldX(x, w.w), 1.0);
            EXPECT_NEAR(MouseY, Toy::WorldY(y, w.h), 1.0);
        }
    }
}

TEST(PointerPlace, PositionsBeyondTheWindowStopAtTheWorldsEdges) {
    const struct {
        double x, y, worldX, worldY;  // worldY as a part of the world's height
    } cases[] = {{-50, 100, 0, 1 - 100.0 / 720}, {1400, 100, 800, 1 - 100.0 / 720}, {640, -30, 400, 1}, {640, 900, 400, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Toy toy(1280, 720);
        toy.In.HandleEvent(Watched(TPointerMotion::Position, c.x, c.y));
        toy.Tick();
        EXPECT_NEAR(MouseX, c.worldX, 1.0);
        EXPECT_NEAR(MouseY, c.worldY * WorldHeight, 1.0);
    }
}

TEST(PointerPlace, AMouseAfterAPositionGoesOnFromThereAndBack) {
    Toy toy(1280, 720);
    // A mouse pushed far past the left edge, taken by a tick of its own.
    toy.In.HandleEvent(Watched(TPointerMotion::Counts, -900, 0));
    toy.Tick();
    EXPECT_EQ(MouseX, 0);
    // The motion a tick has not taken yet counts where the position lands.
    toy.In.HandleEvent(Watched(TPointerMotion::Counts, 50, 0));
    toy.In.HandleEvent(Watched(TPointerMotion::Position, 640, 360));
    toy.Tick();
    EXPECT_NEAR(MouseX, 400, 1.0);
    EXPECT_NEAR(MouseY, WorldHeight / 2.0, 1.0);
    const double x = MouseX, y = MouseY;
    // The mouse's counts move it as they always did: 2 units a count.
    toy.In.HandleEvent(Watched(TPointerMotion::Counts, 10, -5));
    toy.Tick();
    EXPECT_EQ(MouseX, x + 20);
    EXPECT_EQ(MouseY, y + 10);
    EXPECT_EQ(MouseDX, 20);
    // And the pointer's movement per tick comes out of a position's change.
    toy.In.HandleEvent(Watched(TPointerMotion::Position, 640 + 160, 360));
    toy.Tick();
    EXPECT_NEAR(MouseDX, 100 - 20, 2.0);
}

// Motion as large as a device sends, a thousand times in a tick or in each
// of many: past what the world's sum holds, the pointer is at the edge all
// the same, and the place a position is reached from is that edge, not
// counts left over.
TEST(PointerPlace, AfterMotionPastTheLimitsAPositionIsStillReached) {
    constexpr double Frame = 8'388'607;  // the most a Wayland frame holds
    const struct {
        double dx, dy;
        int ticks;
    } cases[] = {{Frame, 0, 1}, {0, -Frame, 1}, {-Frame, Frame, 1}, {Frame, Frame, 50}, {-Frame, -Frame, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " in " << c.ticks << " ticks");
        Toy toy(1280, 720);
        toy.In.HandleEvent(Watched(TPointerMotion::Position, 640, 360));
        toy.Tick();
        const double startX = MouseX, startY = MouseY;
        for (int t = 0; t < c.ticks; ++t) {
            for (int i = 0; i < 1000; ++i) toy.In.HandleEvent(Watched(TPointerMotion::Counts, c.dx, c.dy));
            toy.Tick();
        }
        EXPECT_EQ(MouseX, c.dx > 0 ? WorldWidth : c.dx < 0 ? 0 : startX);
        EXPECT_EQ(MouseY, c.dy > 0 ? 0 : c.dy < 0 ? WorldHeight : startY);
        for (const auto& p : {std::pair{640.0, 400.0}, std::pair{100.0, 700.0}}) {
            toy.In.HandleEvent(Watched(TPointerMotion::Position, p.first, p.second));
            toy.Tick();
            EXPECT_NEAR(MouseX, Toy::WorldX(p.first, 1280), 1.0);
            EXPECT_NEAR(MouseY, Toy::WorldY(p.second, 720), 1.0);
        }
        // And a mouse goes on from there, 2 units a count.
        const double x = MouseX;
        toy.In.HandleEvent(Watched(TPointerMotion::Counts, 15, 0));
        toy.Tick();
        EXPECT_EQ(MouseX, x + 30);
    }
}

TEST(PointerPlace, WhileWatchedSdlsOwnMotionIsNotTakenAndElseOnlyItIs) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        Toy toy(1280, 720, watched);
        toy.In.HandleEvent(Mouse(30, 0));
        toy.In.HandleEvent(Watched(TPointerMotion::Counts, 5, 0));
        toy.Tick();
        EXPECT_EQ(toy.In.MotionX(), watched ? 5 : 30);
    }
}

TEST(PointerPlace, OneFingerHoldsTheLeftButtonWhereItTouches) {
    Toy toy(1920, 1080, false);
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.25, 0.5));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_NEAR(MouseX, 200, 1.0);
    EXPECT_NEAR(MouseY, WorldHeight / 2.0, 1.0);
    toy.In.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.75, 0.25));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_NEAR(MouseX, 600, 1.0);
    EXPECT_NEAR(MouseY, WorldHeight * 0.75, 1.0);
    // The stroke throws as a mouse's would.
    EXPECT_NEAR(MouseDX, 400, 2.0);
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 1, 0.75, 0.25));
    toy.Tick();
    EXPECT_FALSE(LeftDown);
}

TEST(PointerPlace, ASecondFingerHoldsTheRightButtonAtTheFirstsPlace) {
    Toy toy(1280, 720);
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5, 0.5));
    toy.Tick();
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.9, 0.9));
    toy.In.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.1, 0.1));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_TRUE(RightDown);
    EXPECT_NEAR(MouseX, 400, 1.0);
    // A third finger changes nothing; lifting it neither.
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.2, 0.2));
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 3, 0.2, 0.2));
    toy.Tick();
    EXPECT_TRUE(RightDown);
    EXPECT_NEAR(MouseX, 400, 1.0);
    // The second lifted: the first paints on.
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 2, 0.1, 0.1));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_FALSE(RightDown);
    // Both again, then the first lifted: both buttons go, and the finger
    // left on the screen moves nothing.
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 4, 0.9, 0.9));
    toy.Tick();
    EXPECT_TRUE(RightDown);
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5, 0.5));
    toy.In.HandleEvent(Finger(SDL_FINGERMOTION, 4, 0.8, 0.8));
    toy.Tick();
    toy.Tick();
    EXPECT_FALSE(LeftDown);
    EXPECT_FALSE(RightDown);
    EXPECT_NEAR(MouseX, 400, 1.0);
}

TEST(PointerPlace, ATapReadInOneGoIsAPressThenARelease) {
    Toy toy(1280, 720);
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1, 0.1));
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 1, 0.1, 0.1));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_TRUE(LeftPressed);
    EXPECT_NEAR(MouseX, 80, 1.0);
    toy.Tick();
    EXPECT_FALSE(LeftDown);
}

TEST(PointerPlace, OtherWindowsAndTheFingersMouseMoveNothing) {
    constexpr Uint32 Cover = 9;
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        Toy toy(1280, 720, watched);
        toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5, 0.5, Cover));
        toy.In.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5, 0.5, Cover));
        toy.In.HandleEvent(Mouse(40, 40, Cover));
        toy.In.HandleEvent(Button(SDL_BUTTON_LEFT, true, Cover));
        toy.In.HandleEvent(Mouse(40, 40, Playfield, SDL_TOUCH_MOUSEID));
        toy.In.HandleEvent(Button(SDL_BUTTON_RIGHT, true, Playfield, SDL_TOUCH_MOUSEID));
        toy.Tick();
        toy.Tick();
        EXPECT_EQ(MouseX, 0);
        EXPECT_EQ(MouseY, 0);
        EXPECT_EQ(toy.In.LastButtonEventDown(0), 0);
        EXPECT_EQ(toy.In.LastButtonEventDown(1), 0);
        // The playfield's own button still counts.
        toy.In.HandleEvent(Button(SDL_BUTTON_LEFT, true));
        toy.Tick();
        EXPECT_TRUE(LeftDown);
    }
}

// The system takes the fingers back (a hand on the screen starts its own
// gesture) and sends no lift: every button they hold goes, and the next
// finger is a first finger again, wherever the old ones were.
TEST(PointerPlace, FingersTheSystemTookBackHoldNoButtonAndTheNextFingerPaints) {
    const struct {
        const char* what;
        int fingers;
        TTouchNews news;
    } cases[] = {
        {"one finger, cancelled", 1, {TTouchNews::Cancelled, 0}},
        {"ten fingers, cancelled", 10, {TTouchNews::Cancelled, 0}},
        {"two fingers, none counted down", 2, {TTouchNews::Count, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Toy toy(1280, 720);
        for (int f = 1; f <= c.fingers; ++f) toy.In.HandleEvent(Finger(SDL_FINGERDOWN, f, 0.05 * f, 0.5));
        toy.Tick();
        EXPECT_TRUE(LeftDown);
        EXPECT_EQ(RightDown, c.fingers > 1);
        toy.In.HandleEvent(News(c.news.What, c.news.Fingers));
        toy.Tick();
        EXPECT_FALSE(LeftDown);
        EXPECT_FALSE(RightDown);
        // SDL lifts a finger it still thinks down before the same number
        // touches again: nothing to let go of.
        toy.In.HandleEvent(Finger(SDL_FINGERUP, 2, 0.1, 0.5));
        toy.In.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.9, 0.9));
        toy.Tick();
        EXPECT_FALSE(LeftDown);
        EXPECT_NEAR(MouseX, 40, 1.0);
        toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.75, 0.25));
        toy.Tick();
        EXPECT_TRUE(LeftDown);
        EXPECT_FALSE(RightDown);
        EXPECT_NEAR(MouseX, 600, 1.0);
        EXPECT_NEAR(MouseY, WorldHeight * 0.75, 1.0);
        toy.In.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.5, 0.25));
        toy.Tick();
        EXPECT_NEAR(MouseX, 400, 1.0);
        toy.In.HandleEvent(Finger(SDL_FINGERUP, 2, 0.5, 0.25));
        toy.Tick();
        EXPECT_FALSE(LeftDown);
    }
}

TEST(PointerPlace, WhileTheSystemCountsAFingerDownItsButtonStays) {
    Toy toy(1280, 720);
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5, 0.5));
    toy.In.HandleEvent(News(TTouchNews::Count, 1));
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.6, 0.5));
    toy.In.HandleEvent(News(TTouchNews::Count, 2));
    toy.Tick();
    toy.In.HandleEvent(Finger(SDL_FINGERUP, 2, 0.6, 0.5));
    toy.In.HandleEvent(News(TTouchNews::Count, 1));
    toy.Tick();
    EXPECT_TRUE(LeftDown);
    EXPECT_FALSE(RightDown);
}

// Where no watch counts the fingers, SDL's own count is asked once the
// events read so far are taken.
int CountedBySdl = 0;
TEST(PointerPlace, AFingerWhoseLiftWasLostLetsGoOnceNoneIsCountedDown) {
    const struct {
        int counted;
        bool held;
    } cases[] = {{1, true}, {2, true}, {-1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        Toy toy(1280, 720);
        CountedBySdl = 1;
        toy.In.CountFingersWith([](SDL_TouchID) { return CountedBySdl; });
        toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5, 0.5));
        toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.6, 0.5));
        toy.Tick();
        EXPECT_TRUE(LeftDown);
        EXPECT_TRUE(RightDown);
        CountedBySdl = c.counted;
        toy.Tick();
        toy.Tick();
        EXPECT_EQ(LeftDown, c.held);
        EXPECT_EQ(RightDown, c.held);
        // The next finger is the first.
        CountedBySdl = 1;
        toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.25, 0.5));
        toy.Tick();
        EXPECT_TRUE(LeftDown);
        EXPECT_EQ(RightDown, c.held);
        EXPECT_NEAR(MouseX, c.held ? 400 : 200, 1.0);
    }
    // Once the system's own count comes with the events, SDL's is not asked.
    Toy toy(1280, 720);
    toy.In.CountFingersWith([](SDL_TouchID) { return 0; });
    toy.In.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5, 0.5));
    toy.In.HandleEvent(News(TTouchNews::Count, 1));
    toy.Tick();
    toy.Tick();
    EXPECT_TRUE(LeftDown);
}

}  // namespace
