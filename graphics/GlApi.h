#pragma once
// OpenGL as graphics/ sees it: the headers, the functions beyond 1.1 looked up
// once, and what the context is. Only graphics/ includes this.
//
// Desktop builds have OpenGL's old pipeline as well as shaders; the browser's
// build (WebGL, which is OpenGL ES 2.0) has shaders only, and there the old
// pipeline's functions are declared by the headers but exist nowhere: every
// use of them sits behind DrawingImmediately() or FixedPipeline(), which are
// constant false in that build, so the compiler drops those branches.
#if defined(__EMSCRIPTEN__)
#define GL_GLEXT_PROTOTYPES 1
#define MIGOTEK_FIXED_FUNCTION 0
#else
#define MIGOTEK_FIXED_FUNCTION 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "graphics/GlContext.h"

// The entry points of OpenGL 2.0 and OpenGL ES 2.0 the shader path and the
// framebuffers use. Windows' opengl32 exports only 1.1, so they are looked up.
#define MIGOTEK_GL2_FUNCTIONS(X)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)

#define MIGOTEK_FRAMEBUFFER_FUNCTIONS(X)                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)               \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)

struct GlFunctions {
#define MIGOTEK_GL_POINTER(type, name) type name = nullptr;
    MIGOTEK_GL2_FUNCTIONS(MIGOTEK_GL_POINTER)
    MIGOTEK_FRAMEBUFFER_FUNCTIONS(MIGOTEK_GL_POINTER)
#undef MIGOTEK_GL_POINTER
    bool Shaders = false;       // every OpenGL 2.0 function above was found
    bool Framebuffers = false;  // every framebuffer function was found
};

// What the current context is. Written by ReadGlContext, which InitGLState
// calls once the context has been made.
struct GlContext {
    bool Es = false;  // OpenGL ES (WebGL included)
    int Major = 1, Minor = 0;
    std::string Version;  // as the context gives it
    GlFunctions Functions;
    // Counts the contexts read: names made in an earlier one mean nothing.
    unsigned Generation = 0;
};
extern GlContext Gl;
void ReadGlContext();

// Whether the current context has OpenGL's old pipeline: a desktop build's
// context that is not OpenGL ES.
#if MIGOTEK_FIXED_FUNCTION
inline bool FixedPipeline() { return !Gl.Es; }
#else
constexpr bool FixedPipeline() { return false; }
#endif

bool HasGlExtension(const char* name);

#include "graphics/Batch.h"

// Whether calls go straight to OpenGL's old pipeline: the drawing tests'
// reference, in the builds that have one.
#if MIGOTEK_FIXED_FUNCTION
inline bool DrawingImmediately() { return !BatchedDrawing; }
#else
constexpr bool DrawingImmediately() { return false; }
#endif
