#include "sound/Espeak.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// The library hands its samples to a callback that has no place of its own
// for them: the one voice's buffer.
std::vector<float>* Heard = nullptr;

int Listen(short* samples, int count, espeak_EVENT*) {
    if (samples && Heard)
        for (int i = 0; i < count; ++i) Heard->push_back(static_cast<float>(samples[i]) / 32768.0f);
    return 0;  // go on
}

// Every language tag of every voice, in lower case.
std::vector<std::string> VoiceLanguages() {
    std::vector<std::string> tags;
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    for (size_t v = 0; voices && voices[v]; ++v) {
        // Pairs of a priority byte and a tag, ended by a zero byte.
        for (const char* p = voices[v]->languages; p && *p; p += std::strlen(p + 1) + 2) {
            std::string tag = p + 1;
            for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            tags.push_back(std::move(tag));
        }
    }
    return tags;
}

// The library is started once in a process and never ended: its ending can
// wait forever on a thread of its own that has missed its signal.
enum class TLibrary { Unknown, Started, Failed };
TLibrary Library = TLibrary::Unknown;

bool StartLibrary() {
    if (Library != TLibrary::Unknown) return Library == TLibrary::Started;
    Library = TLibrary::Failed;
    // The library's own entry prints its failures and may end the process;
    // these calls only report.
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK || espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK)
        return false;
    espeak_SetSynthCallback(Listen);
    Library = TLibrary::Started;
    return true;
}
}  // namespace

bool TEspeakVoice::Open() {
    if (!StartLibrary()) return false;
    rate_ = espeak_ng_GetSampleRate();
    language_ = ChooseVoice(locale_, VoiceLanguages());
    if (language_.empty() || rate_ <= 0) return false;
    espeak_VOICE wanted{};
    wanted.languages = language_.c_str();
    return espeak_ng_SetVoiceByProperties(&wanted) == ENS_OK;
}

std::vector<float> TEspeakVoice::Say(char character) {
    std::vector<float> said;
    Heard = &said;
    // A small letter: a capital one is named with the word for capital.
    const auto c = static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(character)));
    if (espeak_ng_SpeakCharacter(c) != ENS_OK) said.clear();
    Heard = nullptr;
    return said;
}
