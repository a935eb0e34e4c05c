#pragma once
// Worms: small legged crawlers seen from above. They crawl from point to
// point, flee the pointer, go to a button box to hide at it and push it, seek
// seeds and eat them, and burst on a right click. They live in RobakiList;
// the worm switch (EffectOn[5], panel item 6) adds them up to the allowed
// number, the worm tool paints them without limit.
#include <array>
#include <cstdint>

#include "core/ObjectList.h"

class TButtonBox;
class TPestka;

struct TWormKind {
    int32_t Cell;  // body cell of the icon sheet
    bool HasFeelers;
    bool BigHindLegs;
    double Pace;  // speed factor
    double BodyScale;
};
// Cells 246..251 show the pictures of cells 54..59 through the sheet's
// repeat wrapping.
inline constexpr std::array<TWormKind, 3> WormKinds = {{
    {248, true, true, 8, 1.0},
    {247, false, false, 3, 1.0},
    {246, false, false, 5, 1.3},
}};
inline constexpr int32_t WormLegCell = 251;
inline constexpr int32_t WormHindLegCell = 250;
inline constexpr int32_t WormFeelerCell = 249;

class TRobak : public TObject {
public:
    // size is a whole number 4..13. The worm is not added to any list.
    TRobak(double size, double x, double y);
    // Make a worm as the constructor does and add it to the end of
    // RobakiList. Arguments that draw random numbers must be worked out
    // beforehand, in order.
    static TRobak* Create(double size, double x, double y);
    static TRobak* CreateRandom();

    void Kill() { Dead = true; }
    // The worm's pop and its splash into ParticlesList, as it leaves the
    // world.
    void Burst();
    void Step();
    void Draw() const;
    // TargetObject as a box or as a seed, nullptr when it is not one.
    TButtonBox* TargetBox() const;
    TPestka* TargetSeed() const;

    double X, Y;
    double Speed = 0;
    uint8_t Mode = 0;  // 0 wander, 1 go to a button box, 2 seek a seed
    double TargetX, TargetY;
    // The box (mode 1) or seed (mode 2) the worm goes to. A box's burst and
    // removal and a seed's Eat clear it before the object can be freed.
    TObject* TargetObject = nullptr;
    double Heading = 0;
    double Phase;    // leg swing, degrees
    double Flutter;  // feelers, degrees
    double Size;     // half-size of a leg sprite; times BodyScale of the body
    double BodyScale;
    int32_t Cell;
    bool HasFeelers;
    bool BigHindLegs;
    double Pace;
    double ColorR, ColorG, ColorB;
    bool Dead = false;
    bool UnderCursor = false;
};

// Written by ProcessRobaki, by the panel's worm switch-off and trim, and by
// ResetWorld.
extern TObjectList<TRobak> RobakiList;

// Round(EffectAmount[ItemWorms] * 20 / 100), halves to even.
int32_t AllowedRobaki();
// Ambient worms, the update pass, then the worm tool.
void ProcessRobaki();
void RenderRobaki();
// Kills the worms beyond the allowed number; the next ProcessRobaki frees
// them.
void TrimRobaki();
