#pragma once
// Where a frame's drawing goes. Objects say what they look like through these
// calls (the model matrix, the colour, the blending and primitives given
// vertex by vertex, as in OpenGL's immediate mode); DrawSpriteCell,
// DrawShape, DrawFishMesh and the effects' Draw build on them.
//
// The batched path keeps the matrix, colour and blending here, transforms
// every vertex on the CPU and collects triangles in runs that share a texture
// and the blending; FlushDrawing submits each run as one vertex array. A
// primitive joins an earlier run of its texture only when it overlaps nothing
// drawn after that run, so every pixel still sees its fragments in the order
// they were drawn.
//
// The immediate path sends every call straight to OpenGL: the reference the
// drawing tests hold the batched path to.
#include <cstdint>

// Written by the host before drawing (tests switch it to compare); the
// program draws batched.
extern bool BatchedDrawing;

void PushModel();
void PopModel();
// Identity and an empty stack: the scene set-up at the start of every frame.
void ResetModel();
void MoveBy(double x, double y);
// About the z axis, in degrees, as glRotatef(degrees, 0, 0, 1).
void TurnBy(double degrees);
void ScaleBy(double sx, double sy);
void SetColor(double r, double g, double b, double a);
// Blending (source alpha, one minus source alpha) on or off.
void SetBlending(bool on);
bool DrawingBlended();
// Written by SetupViewport: the pixels the world is drawn across, which are
// fewer than the window's while the playfield is drawn scaled down.
void SetViewPixels(int32_t width, int32_t height);
// Pixels a square unit of the model covers on the screen, as it stands now.
double ModelPixelArea();
// Pixels a unit of the model covers on the screen in the direction it is
// shortest, as it stands now: what decides how far a texture is minified.
double ModelLeastStretch();

enum class Primitive { Quads, Polygon, QuadStrip, TriangleFan };
// One primitive textured from the slot, or untextured for -1. Like glBegin,
// each vertex takes the texture coordinate and colour set last.
void BeginPrimitive(Primitive kind, int32_t slot);
void TexCoord(double s, double t);
void Vertex(double x, double y);
void EndPrimitive();

// Draws every object of a list, in list order, blended.
template <class List>
void DrawBlended(const List& list) {
    SetBlending(true);
    for (const auto* o : list) o->Draw();
    SetBlending(false);
}

// Submits everything pending. The render frame calls it at its end, and
// whatever reads pixels calls it first.
void FlushDrawing();
