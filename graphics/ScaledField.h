#pragma once
// The playfield drawn at a fraction of the window's resolution and scaled up
// to fill it: for renderers that cannot fill every pixel of a big window
// fast enough. Drawn into an off-screen framebuffer where the OpenGL has
// them; otherwise into a corner of the back buffer, copied to a texture.
// Magnified bilinearly from a texture of exactly the field's size, so that
// its edges blend with nothing beyond them; where OpenGL allows only powers
// of two, the field's last column and row are copied once more beside it.

#include <cstdint>

#include "graphics/GlContext.h"

// Written by tests, to draw the copying way where framebuffers exist, and
// into a power-of-two texture where any size is allowed.
extern bool FramebuffersAllowed;
extern bool AnySizeTexturesAllowed;

// Sends the playfield's drawing, from here to EndScaledField, to a buffer of
// `scale` times the window's size. False when it cannot (a scale of 1 or
// more, a size OpenGL refuses): then drawing goes to the window as always.
bool BeginScaledField(double scale);
// Draws the small field over the whole window and leaves OpenGL as the scene
// set-up left it, for what is drawn at full resolution on top.
void EndScaledField();
// Whether the last scaled field went through an off-screen framebuffer
// (false: the copying way).
bool ScaledFieldOffscreen();
// How many processors the renderer fills pixels on, for the scaler to judge
// a frame's cost by the processor time it takes: 0 where a graphics card
// draws (its time shows only as the wait for it).
int32_t DrawingProcessors();
