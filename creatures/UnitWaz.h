#pragma once
// Snakes: an invisible head followed by a chain of identical flat shapes that
// trail behind it like a rope. The colour drifts and runs down the chain;
// segments lying on a button box take on its colour. One snake may be led by
// the pointer, the others roam. Holding the right button on any segment makes
// the whole snake fall apart, one particle per segment. They live in WazList;
// the snake switch (EffectOn[3], panel item 4) adds them up to the allowed
// number, the snake tool paints roaming ones without limit.
#include <cstdint>
#include <vector>

#include "core/ObjectList.h"

class TWaz;

class TWazEl : public TObject {
public:
    // Each colour component is jittered by up to 0.05 and kept in 0..1.
    TWazEl(TWaz& owner, double x, double y, double vx, double vy, double colorR, double colorG,
           double colorB, int32_t shape, double size, double size2, int32_t corners);

    // Moves, turns back at the edges, takes the colour of the boxes it lies
    // on, and kills its snake when the right button is held on it.
    void Step();
    // Each box in ButtonsList that holds the centre pulls the colour a ninth
    // of the way to its own, in list order. Boxes are looked up afresh on
    // every call: a segment never keeps one.
    void TintFromBoxes();
    void Draw() const;

    TWaz& Owner;  // the snake that owns this segment and outlives it
    double X, Y;
    double VX, VY;
    double Size;   // half-width, radius; the segment's share of the spacing and its hit box
    double Size2;  // half-height of the rectangle, second radius of the star
    int32_t Corners;
    int32_t Shape;  // ShapeRectangle .. ShapeDisk
    double Angle;
    double ColorR, ColorG, ColorB;
    double Alpha;
    bool UnderCursor = false;
};

class TWaz : public TObject {
public:
    // The segments all start on the head point, at rest, in one shared look.
    // The snake is not added to any list.
    TWaz(int32_t segmentCount, double x, double y, double vx, double vy, bool roaming);
    TWaz(const TWaz&) = delete;
    TWaz& operator=(const TWaz&) = delete;

    // Make a snake as the constructor does and add it to the end of WazList.
    // Arguments that draw random numbers must be worked out beforehand, in
    // order.
    static TWaz* Create(int32_t segmentCount, double x, double y, double vx, double vy,
                        bool roaming);
    // In the middle of the playfield, with a slow random drift.
    static TWaz* CreateRandom(int32_t segmentCount, bool roaming);

    void Kill() { Dead = true; }
    // The snake's pop and one particle per segment into ParticlesList, as it
    // leaves the world.
    void Burst();
    // Puts the head on (px, py) and adds the pointer's movement (dy counted
    // downward) to its velocity, which is never damped.
    void SetHead(double px, double py, double dx, double dy);
    void Step();
    // Segment 0 first, so each segment lies over the one before it.
    void Draw() const;

    double X, Y;  // the head point, never drawn
    double VX, VY;
    bool Roaming;  // false: the head is led by the pointer
    double TargetX, TargetY;
    double ColorR, ColorG, ColorB;
    double TargetColorR, TargetColorG, TargetColorB;
    bool Dead = false;
    // Index 0 next to the head. Made whole by the constructor and never
    // changed after, so the segments never move in memory.
    std::vector<TWazEl> Segments;
};

// Round(EffectAmount[4] * 5 / 100), halves to even.
// Written by ProcessWaz, by the panel's snake switch-off and trim, and by
// ResetWorld.
extern TObjectList<TWaz> WazList;

int32_t AllowedWaz();
// Ambient snakes, the update pass, the pointer-led heads, then the snake tool.
void ProcessWaz();
void RenderWaz();
// Kills the snakes beyond the allowed number; the next ProcessWaz frees them.
void TrimWaz();
