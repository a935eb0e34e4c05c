#pragma once
// Fish: they wander between random points, follow the pointer for a while
// once the held right button has called them, seek and eat seeds, and burst
// into particles when the right button is held on them. They live in
// RybkiList; the fish switch (EffectOn[7], panel item 10) adds them up to the
// allowed number, the fish tool paints them without limit.
#include <array>
#include <cstdint>

#include "core/ObjectList.h"

class TPestka;

// Where the mouth lies in each picture, in 1/128 of Size: dx to the right,
// dy downward, in the picture as stored (facing left). Indexed by Kind.
struct TMouthOffset {
    double DX, DY;
};
inline constexpr std::array<TMouthOffset, 4> MouthOffsets = {{
    {-97, 11},
    {-104, -1},
    {-106, 5},
    {-103, 10},
}};

class TRybka : public TObject {
public:
    // (vx, vy) is shortened to length 15 at most. The fish is not added to
    // any list.
    TRybka(double x, double y, double vx, double vy);

    // Make a fish as the constructor does and add it to the end of RybkiList.
    static TRybka* Create(double x, double y, double vx, double vy);
    static TRybka* CreateRandom();

    void Kill() { Dead = true; }
    // The fish's pop and its splash into ParticlesList, as it leaves the world.
    void Burst();
    void Step();
    void Draw() const;
    // The mouth point in the world.
    double MouthX() const;
    double MouthY() const;

    double X, Y;
    double TargetX, TargetY;
    double VX, VY;
    uint8_t Mode = 1;  // 0 follow the pointer, 1 wander, 2 seek a seed
    // Only set in mode 2; a seed's Eat clears it before the seed can be freed.
    TPestka* TargetSeed = nullptr;
    double Size;  // half-size of the picture and of the hit box
    int32_t Kind;
    double Phase;
    double Wag = 0;  // 0.6..1 once stepped; 1 = picture at full length
    double Tilt = 0;
    double TiltTarget = 0;
    double Flip = 1;  // 1 as stored (facing left), -1 mirrored
    double Speed;
    double ColorR, ColorG, ColorB;
    double Alpha = 1;
    bool Dead = false;
    bool UnderCursor = false;
};

// Written by ProcessRybki, by the panel's fish switch-off and trim, and by
// ResetWorld.
extern TObjectList<TRybka> RybkiList;

// One cell of a grid x grid sheet as a steps x steps mesh whose right half is
// squeezed as wag drops from 1 toward 0.6. The first column lies one step
// right of x0 - halfSize, so with wag 1 the mesh spans x0 - 0.6 h to
// x0 + 1.4 h (for 5 steps).
void DrawFishMesh(int32_t cell, int32_t steps, int32_t slot, double x0, double y0,
                  double halfSize, double wag, int32_t grid);

// Round(EffectAmount[ItemFish] * 5 / 100), halves to even.
int32_t AllowedRybki();
// Ambient fish, the update pass, then the fish tool.
void ProcessRybki();
void RenderRybki();
// Kills the fish beyond the allowed number; the next ProcessRybki frees them.
void TrimRybki();
