#pragma once
// Balls: round tinted sprites that fall, bounce off the edges of the
// playfield, roll along the floor and knock into each other, and pop into
// particles under the held right button. They live in KulkiList; the ball
// switch (EffectOn[6], panel item 9) adds them up to the allowed number, the
// ball tool paints them without limit.
#include <array>
#include <cstdint>

#include "core/ObjectList.h"

// Two ball pictures of the icon sheet.
inline constexpr std::array<int32_t, 2> BallCells = {12, 13};

class TBallGrid;

class TKulka : public TObject {
public:
    // (vx, vy) is shortened to length 15 at most. The ball is not added to
    // any list.
    TKulka(double x, double y, double vx, double vy);
    // Make a ball as the constructor does and add it to the end of KulkiList.
    static TKulka* Create(double x, double y, double vx, double vy);
    static TKulka* CreateRandom();

    void Kill() { Dead = true; }
    // The ball's pop and its splash into ParticlesList, as it leaves the
    // world.
    void Burst();
    // Turns clockwise while moving right, two degrees a tick per unit of speed.
    void SetRoll();
    // One tick, the collisions found by looking at every other ball in
    // KulkiList. ProcessKulki finds the same contacts through its grid.
    void Step();
    void Draw() const;

    double X, Y;
    double VX, VY;
    double Size;  // radius, and half the side of the sprite
    int32_t Cell;
    double Angle = 0;  // degrees, in [0, 360)
    double Spin;
    double ColorR, ColorG, ColorB;
    double Alpha;
    bool Dead = false;
    bool UnderCursor = false;

private:
    friend class TBallGrid;
    // Everything in a tick but the collisions.
    void Move();

    // The grid's bookkeeping, valid only during ProcessKulki.
    int32_t gridCell_ = -1;
    int32_t gridSlot_ = -1;
    int32_t order_ = 0;  // place in KulkiList
};

// How the update pass finds the balls that touch the one being stepped. Both
// give the same world, bit for bit: the grid costs about as much as there are
// contacts, the plain loop grows with the square of the balls.
enum class TBallSearch { Grid, AllPairs };

// Written by ProcessKulki, by the panel's ball switch-off and trim, and by
// ResetWorld.
extern TObjectList<TKulka> KulkiList;

// Round(EffectAmount[ItemBalls] * 5 / 100), halves to even.
int32_t AllowedKulki();
// Ambient balls, the update pass, then the ball tool.
void ProcessKulki(TBallSearch search = TBallSearch::Grid);
void RenderKulki();
// Kills the balls beyond the allowed number; they are stepped once more in
// the next ProcessKulki, then freed.
void TrimKulki();
