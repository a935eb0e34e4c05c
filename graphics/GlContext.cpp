#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/GlApi.h"
#include "graphics/Submission.h"
#include "text/Settings.h"

void* (*GlProcAddressHook)(const char* name) = nullptr;
bool FixedFunctionWanted = false;
GlContext Gl;

namespace {
// Renderer state: written when the context is read and by tests.
std::unique_ptr<Submission> Shaders, Fixed;
Submission* Current = nullptr;

// "4.5 (Compatibility Profile) Mesa 22.3.6", "OpenGL ES 2.0 (WebGL 1.0 ...)",
// "OpenGL ES-CM 1.1".
void ParseVersion(const char* text) {
    Gl.Version = text ? text : "";
    const char* p = Gl.Version.c_str();
    Gl.Es = std::strncmp(p, "OpenGL ES", 9) == 0;
    while (*p && (*p < '0' || *p > '9')) ++p;
    // A context that gives no version is taken for the oldest.
    Gl.Major = 1;
    Gl.Minor = 0;
    if (*p) {
        char* end = nullptr;
        const long major = std::strtol(p, &end, 10);
        const long minor = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
        if (major > 0 && major < 100) Gl.Major = int(major), Gl.Minor = int(minor >= 0 && minor < 100 ? minor : 0);
    }
}

template <class F>
void Find(F& f, const char* name, const char* suffix) {
    const std::string full = std::string("gl") + name + suffix;
    f = GlProcAddressHook ? reinterpret_cast<F>(GlProcAddressHook(full.c_str())) : nullptr;
}

void LookUpFunctions() {
    GlFunctions& f = Gl.Functions;
    f = GlFunctions{};
#if defined(__EMSCRIPTEN__)
#define MIGOTEK_GL_TAKE(type, name) f.name = &gl##name;
    MIGOTEK_GL2_FUNCTIONS(MIGOTEK_GL_TAKE)
    MIGOTEK_FRAMEBUFFER_FUNCTIONS(MIGOTEK_GL_TAKE)
#undef MIGOTEK_GL_TAKE
    f.Shaders = f.Framebuffers = true;
    return;
#else
    bool all = Gl.Major >= 2;
#define MIGOTEK_GL_FIND(type, name) Find(f.name, #name, ""), all = all && f.name;
    MIGOTEK_GL2_FUNCTIONS(MIGOTEK_GL_FIND)
#undef MIGOTEK_GL_FIND
    f.Shaders = all;
    // Framebuffers are core in OpenGL ES 2.0 and OpenGL 3.0; before that,
    // the ARB extension has the same names and the EXT one its own suffix.
    const char* suffix = Gl.Es || Gl.Major >= 3 || HasGlExtension("GL_ARB_framebuffer_object") ? ""
                         : HasGlExtension("GL_EXT_framebuffer_object")                          ? "EXT"
                                                                                                : nullptr;
    if (suffix) {
        all = true;
#define MIGOTEK_GL_FIND(type, name) Find(f.name, #name, suffix), all = all && f.name;
        MIGOTEK_FRAMEBUFFER_FUNCTIONS(MIGOTEK_GL_FIND)
#undef MIGOTEK_GL_FIND
        f.Framebuffers = all;
    }
#endif
}

Submission* Make(DrawingPath path) {
    if (path == DrawingPath::Shaders) {
        if (!Shaders) {
            Shaders.reset(MakeShaderSubmission());
            if (!Shaders->Start()) Shaders.reset();
        }
        return Shaders.get();
    }
#if MIGOTEK_FIXED_FUNCTION
    if (!Fixed && FixedPipeline()) {
        Fixed.reset(MakeFixedSubmission());
        if (!Fixed->Start()) Fixed.reset();
    }
#endif
    return Fixed.get();
}
}  // namespace

bool HasGlExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const size_t n = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

void ReadGlContext() {
    // A new context: whatever the old one held is gone with it.
    Shaders.reset();
    Fixed.reset();
    Current = nullptr;
    ++Gl.Generation;
    ParseVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    LookUpFunctions();
    // A parent's way round a driver whose shaders draw wrongly.
    static const bool fixedSetting = YesNoSetting("MIGOTEK_FIXED_FUNCTION", false);
    if (!(FixedFunctionWanted || fixedSetting) || !FixedPipeline()) Current = Make(DrawingPath::Shaders);
    if (!Current) Current = Make(DrawingPath::FixedFunction);
    if (!Current) {
        // Neither way draws: nothing will show, and whoever looks at the
        // error output learns why.
        std::fprintf(stderr, "migotek: OpenGL %s can draw neither with shaders nor without\n", Gl.Version.c_str());
        Shaders.reset(MakeShaderSubmission());
        Current = Shaders.get();
    }
}

Submission& CurrentSubmission() {
    if (!Current) ReadGlContext();
    return *Current;
}

DrawingPath CurrentDrawingPath() { return CurrentSubmission().Path(); }

bool UseDrawingPath(DrawingPath path) {
    Submission* s = Make(path);
    if (!s) return false;
    Current = s;
    return true;
}

std::string DrawingDescription() {
    const char* name = CurrentDrawingPath() == DrawingPath::Shaders ? "shaders" : "fixed-function";
    // OpenGL ES names itself; desktop OpenGL gives only its numbers.
    return std::string(name) + (Gl.Es ? ", " : ", OpenGL ") + Gl.Version;
}
