#pragma once
// Flies: small sprites with two beating wings that buzz from one random point
// to the next with jittery flight that overshoots and never brakes. While the
// right button is held they start, one by one, to chase the pointer, and a
// fly the held button covers bursts into particles. They live in MuchyList;
// the fly switch (EffectOn[4], panel item 5) adds them up to the allowed
// number, the fly tool paints them without limit.
#include <cstdint>

#include "core/ObjectList.h"

class TMucha : public TObject {
public:
    // Size is the body's half-size, a whole number 5..24. The fly is not
    // added to any list.
    TMucha(double x, double y, double vx, double vy, double size);

    // Make a fly as the constructor does and add it to the end of MuchyList.
    static TMucha* Create(double x, double y, double vx, double vy, double size);
    // At a random place with a slow random throw.
    static TMucha* CreateRandomSized(double size);
    static TMucha* CreateRandom();

    void Kill() { Dead = true; }
    // The fly's pop and its splash into ParticlesList, as it leaves the world.
    void Burst();
    void Step();
    void Draw() const;

    double X, Y;
    double VX, VY;
    uint8_t Mode = 1;  // 0 chase the pointer, 1 wander
    double TargetX, TargetY;
    // The push toward the target acts on an axis only while slower than this.
    double MaxSpeed;
    double Tilt = 0;  // degrees
    double Phase;     // wing beat, radians
    double Size;
    double ColorR, ColorG, ColorB;
    bool Dead = false;
    bool UnderCursor = false;
};

// Written by ProcessMuchy, by the panel's fly switch-off and trim, and by
// ResetWorld.
extern TObjectList<TMucha> MuchyList;

// Round(EffectAmount[ItemFlies] * 20 / 100), halves to even.
int32_t AllowedMuchy();
// Ambient flies, the update pass, then the fly tool.
void ProcessMuchy();
void RenderMuchy();
// Kills the flies beyond the allowed number; the next ProcessMuchy frees them.
void TrimMuchy();
