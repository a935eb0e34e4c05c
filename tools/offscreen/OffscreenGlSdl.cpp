// Where EGL has no surfaceless Mesa (Windows, Wine): a hidden SDL window's
// compatibility context, drawn into its back buffer, which is never shown.
// display_ holds the window, context_ the context; surface_ is unused.
#include <SDL.h>

#include <GL/gl.h>

#include <cstring>

#include "graphics/Batch.h"
#include "graphics/ScaledField.h"
#include "tools/offscreen/OffscreenGl.h"

OffscreenGl::OffscreenGl(int32_t width, int32_t height, Api) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no video: ") + SDL_GetError();
        return;
    }
    // As the program asks for its window's context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("migotek offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error_ = std::string("cannot create a hidden window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    display_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error_ = std::string("cannot create a compatibility context: ") + SDL_GetError();
        return;
    }
    context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error_ = std::string("cannot make the context current: ") + SDL_GetError();
        return;
    }
    // A window larger than the screen may be cut down: pixels beyond the
    // drawable would read back as nothing.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w < width || h < height) {
        error_ = "the hidden window came out " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                 std::to_string(width) + "x" + std::to_string(height);
        return;
    }
    ok_ = true;
    GlProcAddressHook = SDL_GL_GetProcAddress;
}

OffscreenGl::~OffscreenGl() {
    if (!display_) return;
    auto* window = static_cast<SDL_Window*>(display_);
    if (context_) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> OffscreenGl::ReadPixels() const {
    std::vector<uint8_t> bottomUp(size_t(width_) * size_t(height_) * 4);
    FlushDrawing();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = size_t(width_) * 4;
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    return topDown;
}

OffscreenGl::Rgba OffscreenGl::Pixel(int32_t x, int32_t y) const {
    uint8_t p[4] = {};
    FlushDrawing();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}
