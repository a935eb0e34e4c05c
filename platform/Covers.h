#pragma once
// With more than one monitor the playfield is on one of them; every other
// shows a plain window of the background's colour, so that a child finds
// no desktop there. The covers take no input of their own and follow the
// monitors as they are plugged in and out.
#include <SDL.h>

#include <map>
#include <vector>

class SeatWatch;

class Covers {
public:
    // Covers what needs covering and repaints what needs it. Called after
    // the events are read; the displays are looked at again after a
    // display's event, and about once a second in case none comes. The
    // covers are painted with the playfield's GL context, which is current
    // on the playfield again on return.
    void Follow(SDL_Window* playfield, SDL_GLContext context, SeatWatch& seat);
    // A display came, went or changed.
    void DisplaysChanged();
    // True when the event is a cover's: it is the covers' and no one else's.
    bool TakeWindowEvent(const SDL_WindowEvent& event);

private:
    struct TCover {
        SDL_Window* Window;
        int Display;  // the display it covers, or was made for
        Uint32 Made;  // SDL_GetTicks when it was made
        bool Painted;
    };
    void Check(SDL_Window* playfield);
    void Paint(TCover& cover, SDL_Window* playfield, SDL_GLContext context);

    std::vector<TCover> covers_;
    // Each display's covers found astray in a row, and when the last was:
    // after a few, a desktop that keeps putting them astray is left a while
    // with the last one rather than given a new one at every check.
    struct TStrays {
        int Count = 0;
        Uint32 Last = 0;
    };
    static constexpr Uint32 SettleTime = 1000;
    static constexpr int StraysAtOnce = 3;
    static constexpr Uint32 StrayPause = 10000;
    std::map<int, TStrays> strays_;
    bool failureSaid_ = false;
    bool checkDue_ = true;
    Uint32 lastCheck_ = 0;
    float colour_[3] = {-1, -1, -1};
    // A cover that took the focus, to be handed back to the playfield.
    SDL_Window* focused_ = nullptr;
};
