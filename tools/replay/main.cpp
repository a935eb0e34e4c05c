// migotek-replay: the world without a window, from a seed and a script, to PNG.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/Host.h"
#include "core/World.h"
#include "game/Unit1.h"
#include "text/Translation.h"
#include "tools/offscreen/OffscreenGl.h"
#include "tools/offscreen/PngWriter.h"
#include "tools/replay/Replay.h"

namespace {
namespace fs = std::filesystem;

const char* const Usage =
    "Usage: migotek-replay [--seed N] [--size WxH] --script FILE [--out DIR]\n"
    "\n"
    "Runs the world as the program does, 60 ticks a second of world time but\n"
    "as fast as it can, without a window: random seed N (default 1), a window\n"
    "of W x H pixels (default 1280x720), input from the script (FILE - reads\n"
    "standard input). Shots are written as PNG files of W x H pixels to DIR\n"
    "(default the current folder). The pictures are read from dane/ beside\n"
    "the executable, as the program reads them, and the title is in the\n"
    "language of the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), as the\n"
    "program shows it.\n"
    "\n";

int Fail(const std::string& why) {
    std::fprintf(stderr, "migotek-replay: %s\n", why.c_str());
    return 2;
}

// Every path the tool is given or makes is UTF-8: SDL hands Windows' command
// line over as UTF-8, and a narrow path there would be the ANSI code page's.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The system's own language ("pl_PL"), for where no locale variable names
// one: Windows has its own setting; gettext reads the locale by itself.
std::string InterfaceLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string tag;
    if (locales && locales[0].language) {
        tag = locales[0].language;
        if (locales[0].country) tag += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return tag;
}
}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    int32_t width = 1280, height = 720;
    std::string scriptPath, outDir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << ReplayScriptHelp;
            return 0;
        }
        if (i + 1 >= argc) return Fail(arg + " wants a value; see --help");
        const std::string value = argv[++i];
        if (arg == "--seed") {
            char* end = nullptr;
            seed = std::strtoull(value.c_str(), &end, 0);
            if (value.empty() || *end != '\0') return Fail("bad seed " + value);
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 || w > 16384 ||
                h > 16384)
                return Fail("bad size " + value + ", want WxH");
            width = w;
            height = h;
        } else if (arg == "--script") {
            scriptPath = value;
        } else if (arg == "--out") {
            outDir = value;
        } else {
            return Fail("unknown option " + arg + "; see --help");
        }
    }
    if (scriptPath.empty()) return Fail("no --script; see --help");

    std::vector<ReplayCommand> commands;
    std::string error;
    {
        std::ifstream file;
        if (scriptPath != "-") {
            file.open(PathOf(scriptPath));
            if (!file) return Fail("cannot read " + scriptPath);
        }
        if (!ParseReplayScript(scriptPath == "-" ? std::cin : file, commands, error))
            return Fail(scriptPath + ": " + error);
    }

    // Paths given are taken from where we were started; the pictures from
    // beside the executable.
    std::error_code ec;
    const fs::path out = fs::absolute(PathOf(outDir), ec);
    if (!ec) fs::create_directories(out, ec);
    if (!fs::is_directory(out, ec)) return Fail("cannot make " + Utf8(out));
    char* base = SDL_GetBasePath();  // ends with the separator
    const std::string exeDir = base ? base : "";
    SDL_free(base);
    if (!exeDir.empty()) fs::current_path(PathOf(exeDir), ec);
    if (exeDir.empty() || ec) return Fail("cannot find my own folder");
    // The title in the user's language, as the program shows it.
    StartTranslations(CatalogueFolder(exeDir), InterfaceLanguage());

    OffscreenGl gl(width, height);
    if (!gl.Ok()) return Fail(gl.Error());
    SetWindowSize(width, height);
    if (!StartGame()) return 1;  // its message is already out

    Replay replay(seed, width, height);
    auto shot = [&](const std::string& name, const std::vector<uint8_t>& rgba) {
        return WritePng(Utf8(out / PathOf(name + ".png")), rgba, width, height);
    };
    auto digest = [&](const std::string& text) {
        std::cout << "digest after tick " << replay.TicksDone() << "\n" << text << std::flush;
    };
    if (!replay.Run(commands, shot, digest, error)) return Fail(scriptPath + ": " + error);
    return 0;
}
