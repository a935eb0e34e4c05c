#pragma once
// The drawing path as the host and the tests see it, without OpenGL's headers.
#include <string>

// Finds OpenGL functions beyond 1.1 by name; written once by the host before
// the first frame. Without it no function beyond 1.1 is found, and drawing
// goes through the fixed-function pipeline.
extern void* (*GlProcAddressHook)(const char* name);

// Written by tests before InitGLState: draw through the fixed-function
// pipeline even where the context has shaders, as MIGOTEK_FIXED_FUNCTION=1
// asks.
extern bool FixedFunctionWanted;

enum class DrawingPath { Shaders, FixedFunction };
// Chosen by InitGLState from the context it finds: shaders where the context
// has them (OpenGL 2.0 and later, OpenGL ES 2.0, WebGL), the fixed-function
// pipeline otherwise.
DrawingPath CurrentDrawingPath();
// For tests, drawing both ways in one context: false when the context
// cannot draw that way (the path stays as it was).
bool UseDrawingPath(DrawingPath path);
// "shaders, OpenGL 4.5 (...)": the path and the context's version.
std::string DrawingDescription();
