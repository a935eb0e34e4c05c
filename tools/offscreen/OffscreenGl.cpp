/*
 * Sets up an EGL context without a window and reads its pixels back. The constructor goes from
 * display to config, pbuffer and context, storing each handle as it is obtained, and stops at the
 * first failure with error_ set. The destructor releases whatever was reached. Both readers act on
 * the context that is current, so another one made current in between would be read instead.
 */
#include "tools/offscreen/OffscreenGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>

#include "graphics/Batch.h"
#include "graphics/ScaledField.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

OffscreenGl::OffscreenGl(int32_t width, int32_t height, Api api) : width_(width), height_(height) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "eglGetPlatformDisplayEXT is missing";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error_ = "no surfaceless EGL display";
        return;
    }
    // Stored only after eglInitialize succeeds; while it is null the destructor does nothing.
    display_ = display;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8,
                                    EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE,
                                    api == Api::Es2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // No matching config is still a success to EGL, so count must be checked too.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        error_ = "no EGL config with RGBA8 and depth";
        return;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) {
        error_ = "cannot create a pbuffer";
        return;
    }
    surface_ = surface;
    // eglCreateContext makes a context for the API bound at that moment, so this must come before
    // it.
    if (!eglBindAPI(api == Api::Es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error_ = "EGL lacks the API";
        return;
    }
    const EGLint desktopAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, api == Api::Es2 ? esAttribs : desktopAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = "cannot create a compatibility context";
        return;
    }
    context_ = context;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error_ = "cannot make the context current";
        return;
    }
    // Reached only when every step worked; each earlier return leaves ok_ false.
    ok_ = true;
    // The lambda captures nothing, so the hook does not depend on this object's lifetime.
    GlProcAddressHook = [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
}

OffscreenGl::~OffscreenGl() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: Mesa shares it between contexts of the
    // process, and terminating it under a later context breaks that one.
}

std::vector<uint8_t> OffscreenGl::ReadPixels() const {
    std::vector<uint8_t> bottomUp(size_t(width_) * size_t(height_) * 4);
    // Must come before the read: drawing flushed later would be absent from the pixels.
    FlushDrawing();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = size_t(width_) * 4;
    // GL gives the bottom row first, so the rows are turned over: at height 3, output row 0 comes
    // from row 2.
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    return topDown;
}

// Unlike ReadPixels this does not turn y over: the top row is y = height_ - 1, and row 0 of
// ReadPixels matches it.
OffscreenGl::Rgba OffscreenGl::Pixel(int32_t x, int32_t y) const {
    uint8_t p[4] = {};
    FlushDrawing();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}
