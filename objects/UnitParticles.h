#pragma once
// Particles: the splash every burst throws, the particle tool (panel item 1),
// wheel bursts, rain and snow. They live in ParticlesList, have no limit and
// no switch, and nothing but ResetWorld clears the list.
#include <cstdint>

#include "core/ObjectList.h"

class TParticle : public TObject {
public:
    // Shape 9999 picks one of the four shapes at random. Cell -1 draws Shape,
    // else that cell of Texture's 8 x 8 sheet; Texture -1 leaves the shape
    // untextured. The particle is not added to any list.
    TParticle(int32_t shape, double x, double y, double vx, double vy, double colorR,
              double colorG, double colorB, double alpha, double size, int32_t texture,
              int32_t cell, bool leavesField, double gravity, double spinRange);

    // The one call by which every effect throws a particle: makes it as the
    // constructor does and adds it to the end of ParticlesList. Arguments that
    // draw random numbers must be worked out beforehand, in the order the
    // effect draws them: C++ leaves the order of argument evaluation open.
    static TParticle* Create(int32_t shape, double x, double y, double vx, double vy,
                             double colorR, double colorG, double colorB, double alpha,
                             double size, int32_t texture, int32_t cell, bool leavesField,
                             double gravity, double spinRange);

    void Kill() { Dead = true; }
    void Step();
    void Draw() const;

    double X, Y;
    double VX, VY;
    double Size;
    double Size2;     // half-height of the rectangle, second radius of the star
    int32_t Corners;  // 3..12
    int32_t Shape;    // ShapeRectangle .. ShapeDisk
    int32_t Texture;
    int32_t Cell;
    double Gravity;
    double Angle = 0;
    double Spin;
    double ColorR, ColorG, ColorB, Alpha;
    // True: never fades, removed once strictly outside the playfield.
    // False: bounces off the edges and fades out.
    bool LeavesField;
    bool Dead = false;
};

// Written by ProcessParticles, by every kind that throws a burst, and by
// ResetWorld.
extern TObjectList<TParticle> ParticlesList;

// The splash a creature, ball or letter throws when it bursts: `count`
// particles of its colour flung from (x, y) in random shapes, each
// leastSize + Random() * sizeRange across.
void ThrowBurst(int32_t count, double x, double y, double colorR, double colorG, double colorB,
                double sizeRange, double leastSize);

// Steps every particle and removes the dead, then paints, the wheel burst,
// rain and snow, in that order. New particles are first stepped next tick.
void ProcessParticles();
void RenderParticles();
