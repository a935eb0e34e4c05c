#include "graphics/ScaledField.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/Host.h"
#include "core/Numeric.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/Submission.h"

bool FramebuffersAllowed = true;
bool AnySizeTexturesAllowed = true;

namespace {

// The same numbers in the extension and in OpenGL 3.0.
constexpr GLenum Framebuffer = 0x8D40, ColorAttachment0 = 0x8CE0, FramebufferComplete = 0x8CD5;
constexpr GLenum ClampToEdge = 0x812F;

// Renderer state, never world state: written only while drawing.
struct Offscreen {
    GLuint Name = 0;
    bool Refused = false;  // found incomplete once: copied from then on
} Fbo;

struct Field {
    unsigned Generation = 0;  // of the context the names were made in
    GLuint Texture = 0;
    int32_t TextureWidth = 0, TextureHeight = 0;
    int32_t Width = 0, Height = 0;
    bool Drawing = false, ToFramebuffer = false;
} Small;

int32_t PowerOfTwoAtLeast(int32_t n) {
    int32_t p = 1;
    while (p < n) p *= 2;
    return p;
}

bool AnySizeTextures() {
    // OpenGL ES 2.0 takes any size without mipmaps and with the edges
    // clamped, which is how the field's picture is drawn.
    const bool anySize = Gl.Es || Gl.Major >= 2 || HasGlExtension("GL_ARB_texture_non_power_of_two");
    return anySize && AnySizeTexturesAllowed;
}

// A texture at least the field's size: exactly it where any size is
// allowed, else the next powers of two, of which a corner is used.
void SizeTexture(int32_t width, int32_t height) {
    const bool anySize = AnySizeTextures();
    const int32_t tw = anySize ? width : PowerOfTwoAtLeast(width);
    const int32_t th = anySize ? height : PowerOfTwoAtLeast(height);
    if (Small.Texture == 0) glGenTextures(1, &Small.Texture);
    glBindTexture(GL_TEXTURE_2D, Small.Texture);
    if (tw == Small.TextureWidth && th == Small.TextureHeight) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(ClampToEdge));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(ClampToEdge));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Small.TextureWidth = tw;
    Small.TextureHeight = th;
}

}  // namespace

bool BeginScaledField(double scale) {
    if (!(scale < 1) || !(scale > 0) || ClientWidth <= 0 || ClientHeight <= 0) return false;
    FlushDrawing();
    // A new context: the buffer and texture of the old one are gone with it.
    if (Small.Generation != Gl.Generation) {
        Fbo = Offscreen{};
        Small = Field{};
        Small.Generation = Gl.Generation;
    }
    const GlFunctions& f = Gl.Functions;
    Small.Width = std::max(1, RoundInt(ClientWidth * scale));
    Small.Height = std::max(1, RoundInt(ClientHeight * scale));
    SizeTexture(Small.Width, Small.Height);
    Small.ToFramebuffer = false;
    // A power-of-two texture's edge is copied from the back buffer: a
    // framebuffer's texture cannot be copied into itself.
    const bool exact = Small.TextureWidth == Small.Width && Small.TextureHeight == Small.Height;
    if (f.Framebuffers && !Fbo.Refused && FramebuffersAllowed && exact) {
        if (Fbo.Name == 0) f.GenFramebuffers(1, &Fbo.Name);
        f.BindFramebuffer(Framebuffer, Fbo.Name);
        f.FramebufferTexture2D(Framebuffer, ColorAttachment0, GL_TEXTURE_2D, Small.Texture, 0);
        if (f.CheckFramebufferStatus(Framebuffer) == FramebufferComplete) {
            Small.ToFramebuffer = true;
        } else {
            f.BindFramebuffer(Framebuffer, 0);
            Fbo.Refused = true;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Otherwise the back buffer's lower left corner takes the field, and the
    // scaled picture covers it afterwards.
    SetupViewport(Small.Width, Small.Height);
    Small.Drawing = true;
    return true;
}

void EndScaledField() {
    if (!Small.Drawing) return;
    FlushDrawing();
    Small.Drawing = false;
    glBindTexture(GL_TEXTURE_2D, Small.Texture);
    if (Small.ToFramebuffer) {
        Gl.Functions.BindFramebuffer(Framebuffer, 0);
    } else {
        const int32_t w = Small.Width, h = Small.Height;
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
        // Beside the field the texture holds nothing drawn: its last column
        // and row again, for the bilinear filter to reach at the edges.
        if (w < Small.TextureWidth) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, w, 0, w - 1, 0, 1, h);
        if (h < Small.TextureHeight) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, h, 0, h - 1, w, 1);
        if (w < Small.TextureWidth && h < Small.TextureHeight)
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, w, h, w - 1, h - 1, 1, 1);
    }
    SetupViewport(ClientWidth, ClientHeight);
    CurrentSubmission().DrawPicture(Small.Texture, float(Small.Width) / float(Small.TextureWidth),
                                    float(Small.Height) / float(Small.TextureHeight));
    SetupScene();
}

bool ScaledFieldOffscreen() { return Small.ToFramebuffer && Small.Generation == Gl.Generation; }

int32_t DrawingProcessors() {
    static const int32_t processors = [] {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
            if (renderer.find(software) != std::string::npos) {
                // The software renderer's own count of threads, where set.
                // Read with strtol: atoi's overflow on a huge value is undefined.
                const char* threads = std::getenv("LP_NUM_THREADS");
                const long n = threads ? std::strtol(threads, nullptr, 10) : long(std::thread::hardware_concurrency());
                return int32_t(std::clamp(n, 1L, 1024L));
            }
        return 0;
    }();
    return processors;
}
