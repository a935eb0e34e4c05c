#pragma once
// Seeds: food that the seed tool (panel item 8) scatters and that fish and
// worms eat. They live in PestkiList, have no limit and no switch, and end
// only by being eaten.
#include <array>
#include <cstdint>

#include "graphics/UnitTex.h"
#include "core/Claims.h"
#include "core/ObjectList.h"

inline constexpr std::array<int32_t, 4> LeafTextures = {SlotLeaf1, SlotLeaf2, SlotLeaf3,
                                                        SlotLeaf4};

class TPestka : public TObject {
public:
    // leafIndex 0..3. The seed is not added to any list.
    TPestka(int32_t leafIndex, double x, double y, double vx, double vy, double colorR,
            double colorG, double colorB, double size);

    // Makes a seed as the constructor does and adds it to the end of
    // PestkiList. Arguments that draw random numbers must be worked out
    // beforehand, in order.
    static TPestka* Create(int32_t leafIndex, double x, double y, double vx, double vy,
                           double colorR, double colorG, double colorB, double size);

    void Step();
    void Draw() const;
    // The drawn square grown by 4 on each side, edges included.
    bool Contains(double px, double py) const;
    // Marks the seed dead and drops every eater's claim on it, so that the
    // next ProcessPestki may free it.
    void Eat();
    // Drops every eater's claim on the seed: it is about to be freed with its
    // list (the clean slate, a reset), whichever kind goes first.
    void Leave() const;

    double X, Y;
    double VX, VY;
    double Size;  // half the side of the drawn square
    int32_t Texture;
    double Angle;
    double ColorR, ColorG, ColorB;
    double Alpha;  // never changes
    bool Dead = false;
};

// Written by ProcessPestki and ResetWorld; fish and worms mark seeds eaten.
extern TObjectList<TPestka> PestkiList;

// A live seed for an eater at (px, py), mostly the nearest; nullptr when none
// is left. Whoever keeps the result as a target must have registered a
// TClaims<TPestka>::Clearer, or a freed seed is left behind in the target.
TPestka* FindNearestPestka(double px, double py);

// Steps every seed and removes the eaten ones, then lets the seed tool add one.
void ProcessPestki();
void RenderPestki();
