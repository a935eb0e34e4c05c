// Counting what a frame fills. The benchmark defines glDrawElements and
// glDrawArrays itself: the program's drawing resolves to these when linked
// into it, and they hand each call on to OpenGL's own, wrapped in an
// occlusion query while a frame is being counted. The program carries no
// measuring code.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/FillCount.h"
#include "game/FrameLoop.h"
#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/UnitTex.h"

namespace {

using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);

// RTLD_NEXT makes dlsym search the libraries loaded after this one, so it finds OpenGL's own
// function. A plain call by name would land in the wrappers below and recurse without end. It
// returns no null: a missing function aborts the run.
template <class Fn>
Fn Real(const char* name) {
    static_assert(sizeof(Fn) == sizeof(void*));
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) {
        std::fprintf(stderr, "no %s in the OpenGL library\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(p);
}

// Entry points fetched at run time, and one query object. One is enough because Counted reads each
// result before it begins the next query.
struct Queries {
    PFNGLGENQUERIESPROC Gen = nullptr;
    PFNGLBEGINQUERYPROC Begin = nullptr;
    PFNGLENDQUERYPROC End = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC Result = nullptr;
    GLuint Query = 0;
};

// Built on the first counted draw, not at start-up: glGenQueries needs a current context, and the
// query name belongs to that context.
Queries& TheQueries() {
    static Queries q = [] {
        Queries r;
        r.Gen = reinterpret_cast<PFNGLGENQUERIESPROC>(eglGetProcAddress("glGenQueries"));
        r.Begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(eglGetProcAddress("glBeginQuery"));
        r.End = reinterpret_cast<PFNGLENDQUERYPROC>(eglGetProcAddress("glEndQuery"));
        r.Result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(eglGetProcAddress("glGetQueryObjectui64v"));
        if (!r.Gen || !r.Begin || !r.End || !r.Result) {
            std::fprintf(stderr, "the renderer has no occlusion queries\n");
            std::abort();
        }
        r.Gen(1, &r.Query);
        return r;
    }();
    return q;
}

// Where Counted adds its pixels; null lets drawing through unmeasured. It points at a caller's
// local variable, so it must be null again before that variable goes out of scope.
FillCount* Counting = nullptr;

// Textured: under the shaders, the program in use samples a picture; under
// the fixed-function pipeline, texturing is on.
bool TexturedNow() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0) return glIsEnabled(GL_TEXTURE_2D);
    // Looked up once and kept. A location of -1 means the program has no active uniform of that
    // name, which also holds for one declared but not used.
    static const auto location =
        reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(eglGetProcAddress("glGetUniformLocation"));
    return location && location(GLuint(program), "Picture") >= 0;
}

// Reads the state the next draw will use, so it has to run before that draw. GL_LINEAR and
// GL_NEAREST read a single image; the other minifying filters read mipmaps. Opaque textured pixels
// are not split by filter.
FillSort SortNow() {
    const bool blend = glIsEnabled(GL_BLEND);
    if (!TexturedNow()) return blend ? FillBlendedPlain : FillOpaquePlain;
    if (!blend) return FillOpaqueTextured;
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter == GL_LINEAR || filter == GL_NEAREST ? FillBlendedLinear : FillBlendedMipmapped;
}

template <class Draw>
void Counted(Draw draw) {
    if (!Counting) {
        draw();
        return;
    }
    Queries& q = TheQueries();
    const FillSort sort = SortNow();
    q.Begin(GL_SAMPLES_PASSED, q.Query);
    draw();
    q.End(GL_SAMPLES_PASSED);
    GLuint64 samples = 0;
    // Waits until the result is ready, which frees the query for the next draw. The wait stalls
    // the pipeline, so a counted frame tells nothing about time. Pixels covered twice count twice.
    q.Result(q.Query, GL_QUERY_RESULT, &samples);
    Counting->Pixels[size_t(sort)] += samples;
}

}  // namespace

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const DrawElementsFn real = Real<DrawElementsFn>("glDrawElements");
    Counted([&] { real(mode, count, type, indices); });
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const DrawArraysFn real = Real<DrawArraysFn>("glDrawArrays");
    Counted([&] { real(mode, first, count); });
}

uint64_t FillCount::Total() const {
    uint64_t n = 0;
    for (uint64_t p : Pixels) n += p;
    return n;
}

// Calls do not nest: an inner one would leave Counting null and the rest of the outer frame
// uncounted.
FillCount CountFill(void (*frame)()) {
    FillCount count;
    Counting = &count;
    frame();
    glFinish();
    Counting = nullptr;
    return count;
}

namespace {

// Layers of tiles over the whole field, each tile a quad the size of a big
// letter, in the frame's own state (the scene set up, lit, coloured): the
// wall time a pixel takes, and the processor time of all threads.
struct PixelCost {
    double Wall, Cpu;
};
// Takes the time of a bare frame from that of a tiled one and divides by the pixels counted. If
// the tiles cover 1920 x 1080, twelve layers are 24,883,200 pixels, and 25 ms net comes to about 1
// ns each.
PixelCost NanosecondsPerPixel(FillSort sort) {
    constexpr int Columns = 8, Rows = 5, Layers = 12;
    const bool blend = sort != FillOpaquePlain && sort != FillOpaqueTextured;
    const bool plain = sort == FillOpaquePlain || sort == FillBlendedPlain;
    // The filter is not set here: the sort measured depends on the one in force once the slot is
    // bound.
    const int32_t slot = sort == FillBlendedMipmapped ? SlotLeaf1 : plain ? -1 : SlotFont;
    // One letter of the font sheet, magnified as a big letter is; the whole
    // leaf, minified as a box shows it.
    const float s0 = slot == SlotFont ? 0.25f : 0, t0 = slot == SlotFont ? 0.75f : 0;
    const float s1 = slot == SlotFont ? 0.375f : 1, t1 = slot == SlotFont ? 0.875f : 1;
    std::vector<float> vertices;  // x, y, s, t
    for (int l = 0; l < Layers; ++l)
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                // Eight columns of 100 by five rows of 90 cover the 800 x 450 field exactly; the
                // last tile ends at (800, 450).
                const float x0 = 100.0f * float(c), y0 = 90.0f * float(r), x1 = x0 + 100, y1 = y0 + 90;
                const float quad[6][4] = {{x0, y0, s0, t0}, {x1, y0, s1, t0}, {x1, y1, s1, t1},
                                          {x0, y0, s0, t0}, {x1, y1, s1, t1}, {x0, y1, s0, t1}};
                for (const auto& v : quad) vertices.insert(vertices.end(), v, v + 4);
            }
    auto draw = [&] {
        BeginFrame();
        SetupScene();
        // Must precede the state changes, so that nothing still pending in the batch is drawn
        // under them.
        FlushDrawing();
        if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        if (slot >= 0) BindTextureSlot(slot);
        glColor4f(0.8f, 0.6f, 0.4f, 0.7f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices.data() + 2);
        // Resolves to the wrapper above, so these pixels are counted whenever Counting is set.
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 4));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (slot >= 0) UnbindTexture();
        glDisable(GL_BLEND);
        // OpenGL may only queue the work; without waiting here the clock would stop before the
        // pixels are filled.
        glFinish();
    };
    // The clear and the set-up alone, to be taken off.
    auto bare = [&] {
        BeginFrame();
        SetupScene();
        FlushDrawing();
        glFinish();
    };
    auto time = [](auto&& f, double (*clock)()) {
        std::vector<double> ms;
        for (int i = 0; i < 9; ++i) {
            const double start = clock();
            f();
            ms.push_back(clock() - start);
        }
        // The median: of nine runs, index 4 has four on either side, so a few slow ones do not
        // shift it.
        std::nth_element(ms.begin(), ms.begin() + 4, ms.end());
        return ms[4];
    };
    // An untimed run first, to keep first-use costs out of the figures. The counted run is
    // separate because its query would slow a timed one.
    draw();
    FillCount counted;
    Counting = &counted;
    draw();
    Counting = nullptr;
    const double pixels = double(counted.Total());
    const double wall = time(draw, WallMs) - time(bare, WallMs);
    const double cpu = time(draw, ProcessCpuMs) - time(bare, ProcessCpuMs);
    return {wall * 1e6 / pixels, cpu * 1e6 / pixels};
}

// Measured on the first call, which draws many full screens into the current context; later calls
// only return the table.
const std::array<PixelCost, FillSortCount>& Costs() {
    static const std::array<PixelCost, FillSortCount> costs = [] {
        std::array<PixelCost, FillSortCount> c{};
        for (int32_t s = 0; s < FillSortCount; ++s) c[size_t(s)] = NanosecondsPerPixel(FillSort(s));
        // The indices follow the order of FillSort, so reordering the enum would mislabel the
        // figures.
        std::fprintf(stderr,
                     "fill costs, ns a pixel (wall / processor): opaque %.2f / %.2f, opaque textured %.2f / %.2f, "
                     "blended %.2f / %.2f, blended bilinear %.2f / %.2f, blended trilinear %.2f / %.2f\n",
                     c[0].Wall, c[0].Cpu, c[1].Wall, c[1].Cpu, c[2].Wall, c[2].Cpu, c[3].Wall, c[3].Cpu, c[4].Wall,
                     c[4].Cpu);
        return c;
    }();
    return costs;
}

}  // namespace

// Two million pixels at 0.5 ns and one million at 2 ns make 3,000,000 ns, or 3 ms. An empty count
// gives 0, so a caller dividing by the floor must rule that out.
double FillFloorMs(const FillCount& count, bool processor) {
    const auto& cost = Costs();
    double ns = 0;
    for (size_t s = 0; s < count.Pixels.size(); ++s)
        ns += double(count.Pixels[s]) * (processor ? cost[s].Cpu : cost[s].Wall);
    return ns / 1e6;
}

// The steady clock does not jump when the system time is set. Its starting point is arbitrary:
// only differences mean anything.
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds up all threads, so it can outrun the wall clock: four threads busy for 10 ms advance it by
// 40. Time spent asleep does not count.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
