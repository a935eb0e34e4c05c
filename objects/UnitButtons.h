#pragma once
// Button boxes: big shapes the child pops with the right button. Kind 0
// (panel item 2, EffectOn[0], EffectAmount[2]) drifts forever and turns
// slowly; kind 1 (item 7, EffectOn[1], EffectAmount[7]) is a leaf tile that
// slows to rest and can be dragged and thrown with the left button. Both
// kinds live in ButtonsList.
#include <cstdint>

#include "core/Claims.h"
#include "core/ObjectList.h"

class TButtonBox : public TObject {
public:
    // Look 0: a random untextured shape; look 1: a leaf-textured rectangle.
    // (vx, vy) is shortened to length 4 and used by kind 0 only. The box is
    // not added to any list.
    TButtonBox(int32_t kind, double x, double y, double vx, double vy, int32_t look);
    // Make a box as the constructor does and add it to the end of
    // ButtonsList. Arguments that draw random numbers must be worked out
    // beforehand, in order.
    static TButtonBox* Create(int32_t kind, double x, double y, double vx, double vy,
                              int32_t look);
    static TButtonBox* CreateRandom(int32_t kind, int32_t look);

    // The unrotated shape's bounding box, edges included.
    bool Contains(double px, double py) const;
    // Throws the box's particles, drops the goal-seeking claims on it, and
    // starts its 40-tick shrink. A bursting box ignores further bursts.
    void Burst();
    // As the box leaves the world: drops every claim on it, and BoxDragged
    // when it was the dragged one.
    void Leave();
    void Step();
    void Draw() const;

    double X, Y;
    double VX, VY;
    int32_t Kind;
    double Size;   // half-width; radius of polygon, star and disk
    double Size2;  // half-height of the rectangle; second radius of the star
    int32_t Shape;
    int32_t Corners;
    int32_t Texture;  // -1 untextured
    double Angle;
    double ColorR, ColorG, ColorB, Alpha;
    bool Dead = false;
    int32_t BurstTimer = 0;  // 0 intact; from 1 it counts the shrink
    bool UnderCursor = false;
    bool Dragged = false;
};

// Kinds whose objects may hold a box (worms keep one as their target)
// register a TClaims<TButtonBox>::Clearer. It is called when the box bursts
// and again as it leaves, by either path (the update pass, the switch-off),
// so a kind that registers is never left holding a freed box.

// Written by ProcessButtons, by the panel's box switch-offs and trims, and by
// ResetWorld; worms move boxes.
extern TObjectList<TButtonBox> ButtonsList;

// The boxes of each kind that the last update pass stepped. Written by
// ProcessButtons and ResetWorld.
extern int32_t BoxCount[2];

// Round(EffectAmount[item] * 5 / 100), halves to even; item 2 or 7.
int32_t AllowedButtons(int32_t item);
// Ambient boxes, the update pass, then the two box tools.
void ProcessButtons();
// Last to first, so the first box in the list lies on top.
void RenderButtons();
// Bursts the boxes of the item's kind beyond its allowed number, in list
// order; item 2 or 7.
void TrimButtons(int32_t item);
// The clean slate: every box bursts, shrinks and goes, as under the right
// button.
void BurstAllButtons();
// The panel's switch-off of item 2 or 7: bursts every box of the item's kind,
// and clears ButtonsList once both box switches are off.
void SwitchOffButtons(int32_t item);
