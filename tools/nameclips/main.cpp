// Says the letters' and digits' names with eSpeak NG, as the desktop program
// does, and writes them for the page: migotek-name-clips LOCALE FILE, the
// locale as LANG would name it (pl_PL.UTF-8). Exit 1 when there is no voice.
#include <cstdio>
#include <fstream>

#include "platform/web/NameClips.h"
#include "sound/Espeak.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: migotek-name-clips LOCALE FILE\n");
        return 2;
    }
    TEspeakVoice voice(TLocaleVariables{"", "", "", argv[1]});
    if (!voice.Open()) {
        std::fprintf(stderr, "migotek-name-clips: no voice for %s\n", argv[1]);
        return 1;
    }
    TNameClips clips;
    clips.Rate = voice.Rate();
    const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 36; ++i) clips.Said[size_t(i)] = voice.Say(characters[i]);
    std::ofstream out(argv[2], std::ios::binary);
    const std::string bytes = WriteNameClips(clips);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("%s: voice %s, %zu bytes\n", argv[2], voice.Language().c_str(), bytes.size());
    return 0;
}
