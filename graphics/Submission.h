#pragma once
// How the batch's triangles reach OpenGL. Two ways behind one interface,
// chosen once when the context has been made (GlContext.h): a small shader
// program fed from a vertex buffer streamed every frame, wherever the
// context has shaders, and the fixed-function pipeline's client arrays where
// it has nothing newer. Both draw the same pixels.
#include <cstddef>
#include <cstdint>

#include "graphics/GlApi.h"

// Positions in world units, after the model matrix.
struct RunVertex {
    float X, Y, S, T, R, G, B, A;
};

class Submission {
public:
    virtual ~Submission() = default;
    virtual DrawingPath Path() const = 0;
    // Once, with the context current. False when this way cannot draw in it.
    virtual bool Start() = 0;
    // The projection onto a field of width x height world units, lit by the
    // scene's light: every colour drawn with its blue times 0.9.
    virtual void SetupScene(float width, float height) = 0;
    // Triangles; texture 0 draws them untextured.
    virtual void DrawTriangles(const RunVertex* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount, GLuint texture, bool blend) = 0;
    // After a flush's last DrawTriangles: blending as `blend` says, and
    // OpenGL as the scene set-up left it for whatever draws next.
    virtual void EndTriangles(bool blend) = 0;
    // The whole viewport covered by the texture's [0, u] x [0, v], its
    // texels as they are: not lit, not blended. The scene is set up again
    // afterwards.
    virtual void DrawPicture(GLuint texture, float u, float v) = 0;
};

Submission& CurrentSubmission();
// The old pipeline's projection and light, which the immediate path draws
// through whichever way the batch goes: only where FixedPipeline().
void FixedSceneSetup(float width, float height);
Submission* MakeShaderSubmission();
#if MIGOTEK_FIXED_FUNCTION
Submission* MakeFixedSubmission();
#endif
