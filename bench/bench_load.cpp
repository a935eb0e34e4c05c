// Reading the pictures at start-up, without OpenGL: the part of loading that
// is the program's own.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/UnitTex.h"

namespace {

void BM_LoadPicture(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        TgaImage image;
        if (!LoadTga(image, "dane/" + file)) {
            state.SkipWithError("cannot read the picture (run from the build folder)");
            return;
        }
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

BENCHMARK_CAPTURE(BM_LoadPicture, font, std::string("font.tga"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, icons, std::string("ikonki.tga"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, leaf, std::string("lisc1_bw.tga"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, fish, std::string("rybki.tga"))->Unit(benchmark::kMillisecond);

}  // namespace
