// What the program asks of its system, answered in a web page: the page has
// no signals, no console, no other copies to find and nothing of the
// system's to set aside; its files are the ones the page fetched into the
// program's memory before it started.
#include "platform/System.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/UserTexts.h"
#include "platform/web/NameClips.h"
#include "sound/Names.h"
#include "text/Translation.h"

void StartSystem() {}
void EndSystem() {}
void SetSystemAside() {}

std::string DisplayName() { return ""; }
std::string NoDisplayReason() { return ""; }
// The page shows a box itself (it takes SDL's alert into its own message).
bool BoxWithoutDisplay() { return true; }

// The page puts every file under the root of the program's file system.
std::string DataFolder(const std::string&) { return "/"; }
std::vector<std::string> PictureFoldersSearched(const std::string&) { return {"dane/"}; }
std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>&) {
    return Fill(Tr(texts::PictureNamed), {picturePath.substr(picturePath.find_first_not_of('/'))});
}

bool EnterFolder(const std::string& folder) {
    if (chdir(folder.c_str()) == 0) return true;
    std::perror("chdir");
    return false;
}

namespace {
// The page chooses the language from the browser's (navigator.languages),
// among those it has catalogues for, before the program starts: its own
// texts follow it too.
EM_JS(int, PageLanguage, (char* out, int size), {
    const tag = Module.language || "";
    stringToUTF8(tag, out, size);
    return lengthBytesUTF8(tag);
});
}  // namespace

// "pl_PL" for "pl-PL", as the catalogues' folders name it.
std::string SystemLanguage() {
    char tag[64];
    if (PageLanguage(tag, sizeof tag) >= int(sizeof tag)) return "";
    std::string language = tag;
    for (char& c : language)
        if (c == '-') c = '_';
    return language;
}

void QuietSoundLibrary() {}

namespace {
// The clips of the page's language, as the build machine's voice said them.
class ClipVoice : public TNameVoice {
public:
    bool Open() override {
        std::ifstream in("/names.clips", std::ios::binary);
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto clips = ReadNameClips(bytes);
        if (!clips) {
            std::fprintf(stderr, "migotek: %s\n", Tr("the letters' names are damaged: a popped letter only rings"));
            return false;
        }
        clips_ = std::move(*clips);
        return true;
    }
    int32_t Rate() const override { return clips_.Rate; }
    std::vector<float> Say(char character) override {
        const int i = TNames::Index(character);
        return i < 0 ? std::vector<float>{} : clips_.Said[size_t(i)];
    }

private:
    TNameClips clips_;
};
}  // namespace

std::unique_ptr<TNameVoice> NameVoice() { return std::make_unique<ClipVoice>(); }

void PutThreadBehind() {}
bool HasThreads() { return false; }

void RunFrames(void (*)(), void (*turn)()) {
    // The browser's animation frames drive the loop: it waits between them itself.
    // It never comes back: the browser unwinds main's stack and calls turn.
    emscripten_set_main_loop(turn, 0, true);
    __builtin_unreachable();
}
