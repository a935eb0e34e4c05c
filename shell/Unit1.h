#pragma once
// Start-up of the world inside the window's GL context, and the viewport.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

// Made once at start-up; the shape drawer draws disks with it.
extern GLUquadric* SharedQuadric;

void InitGLState();
// Sets the viewport and the world size from the window's size in pixels.
void SetupViewport(int32_t width, int32_t height);
// Textures, GL state, the world's start state, the input source. Returns
// false when a picture could not be read: the program then ends.
bool InitGame();
// What follows the context's creation: GL state, the quadric, InitGame.
bool StartGame();
