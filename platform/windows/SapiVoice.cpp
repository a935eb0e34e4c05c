#include "platform/windows/SapiVoice.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <sapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {
// The import library lacks this format's GUID; a name of our own keeps it
// from clashing with one that a later library may bring.
const GUID WaveFormatEx = {0xc31adbae, 0x527f, 0x4ff5, {0xa2, 0x30, 0xf6, 0x2b, 0xb6, 0x1f, 0xf7, 0x0c}};

constexpr int32_t SaidRate = 22050;
constexpr LANGID English = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Holds one reference to a COM object.
template <class T>
class TRef {
public:
    TRef() = default;
    ~TRef() { Reset(); }
    TRef(const TRef&) = delete;
    TRef& operator=(const TRef&) = delete;
    TRef(TRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    TRef& operator=(TRef&& other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the functions that hand out a new reference.
    T** Put() {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

// A string SAPI allocated for the caller.
struct TTaskString {
    LPWSTR Text = nullptr;
    ~TTaskString() { CoTaskMemFree(Text); }
};

// The LANGID of a gettext-style tag ("pl", "en-us", "pt_BR.UTF-8",
// "sr@latin", a LANGUAGE list "de:en"): the first entry Windows knows, else 0.
LANGID TagLanguage(const std::string& tag) {
    size_t from = 0;
    while (from < tag.size()) {
        size_t to = tag.find(':', from);
        if (to == std::string::npos) to = tag.size();
        std::wstring name;
        for (size_t i = from; i < to && tag[i] != '.' && tag[i] != '@'; ++i) {
            const char c = tag[i] == '_' ? '-' : tag[i];
            if (static_cast<unsigned char>(c) >= 0x80) break;
            name += static_cast<wchar_t>(c);
        }
        from = to + 1;
        if (name.empty() || name == L"C" || name == L"POSIX") continue;
        const LCID locale = LocaleNameToLCID(name.c_str(), 0);
        if (locale == 0 || locale == LOCALE_CUSTOM_UNSPECIFIED) continue;
        const LANGID language = LANGIDFROMLCID(locale);
        // A bare language can come back neutral; voices name a country.
        return SUBLANGID(language) == SUBLANG_NEUTRAL ? MAKELANGID(PRIMARYLANGID(language), SUBLANG_DEFAULT)
                                                      : language;
    }
    return 0;
}

// How well a voice whose "Language" attribute is `languages` (hex LANGIDs
// separated by semicolons, "409;9") fits: 0 best, 4 not at all.
int Fit(const wchar_t* languages, LANGID wanted) {
    int best = 4;
    for (const wchar_t* p = languages; p && *p;) {
        wchar_t* end = nullptr;
        const unsigned long value = std::wcstoul(p, &end, 16);
        if (end == p) break;
        const auto language = static_cast<LANGID>(value);
        if (value <= 0xffff) {
            if (language == wanted)
                best = std::min(best, 0);
            else if (PRIMARYLANGID(language) == PRIMARYLANGID(wanted))
                best = std::min(best, 1);
            else if (language == English)
                best = std::min(best, 2);
            else if (PRIMARYLANGID(language) == LANG_ENGLISH)
                best = std::min(best, 3);
        }
        p = end;
        while (*p == L';' || *p == L' ') ++p;
    }
    return best;
}

// The installed voice that fits `wanted` best, English failing that.
TRef<ISpObjectToken> ChooseVoice(LANGID wanted) {
    TRef<ISpObjectToken> chosen;
    TRef<ISpObjectTokenCategory> category;
    TRef<IEnumSpObjectTokens> tokens;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                category.PutVoid())) ||
        FAILED(category->SetId(SPCAT_VOICES, FALSE)) ||
        FAILED(category->EnumTokens(nullptr, nullptr, tokens.Put())) || !tokens)
        return chosen;
    // Among voices that fit alike, the one the user made the default.
    TTaskString preferred;
    if (FAILED(category->GetDefaultTokenId(&preferred.Text))) preferred.Text = nullptr;
    int chosenFit = 4;
    for (;;) {
        TRef<ISpObjectToken> token;
        ULONG fetched = 0;
        if (tokens->Next(1, token.Put(), &fetched) != S_OK || fetched != 1 || !token) break;
        TRef<ISpDataKey> attributes;
        TTaskString languages, id;
        if (FAILED(token->OpenKey(L"Attributes", attributes.Put())) ||
            FAILED(attributes->GetStringValue(L"Language", &languages.Text)))
            continue;
        const bool isDefault = preferred.Text && SUCCEEDED(token->GetId(&id.Text)) && id.Text &&
                               _wcsicmp(id.Text, preferred.Text) == 0;
        if (const int fit = Fit(languages.Text, wanted); fit < chosenFit || (fit < 4 && fit == chosenFit && isDefault)) {
            chosenFit = fit;
            chosen = std::move(token);
        }
    }
    return chosen;
}
}  // namespace

struct TSapiVoice::TState {
    TRef<ISpVoice> Voice;
    TRef<IStream> Memory;  // what the voice says, as 16-bit samples
    TRef<ISpStream> Output;
};

TSapiVoice::TSapiVoice(uint16_t language, const std::string& tag) {
    const LANGID fromTag = tag.empty() ? 0 : TagLanguage(tag);
    wanted_ = fromTag ? fromTag : language;
}

TSapiVoice::~TSapiVoice() {
    // Every object goes before COM does.
    state_.reset();
    if (comStarted_) CoUninitialize();
}

bool TSapiVoice::Open() {
    if (state_) return rate_ > 0;
    if (!comStarted_) {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        comStarted_ = SUCCEEDED(started);
        // Already started otherwise on this thread: usable, not ours to end.
        if (!comStarted_ && started != RPC_E_CHANGED_MODE) return false;
    }
    auto state = std::make_unique<TState>();
    TRef<ISpObjectToken> token = ChooseVoice(wanted_);
    if (!token) return false;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, state->Voice.PutVoid())) ||
        FAILED(state->Voice->SetVoice(token.Get())))
        return false;

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = SaidRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = SaidRate * 2;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, state->Memory.Put())) ||
        FAILED(CoCreateInstance(CLSID_SpStream, nullptr, CLSCTX_ALL, IID_ISpStream, state->Output.PutVoid())) ||
        FAILED(state->Output->SetBaseStream(state->Memory.Get(), WaveFormatEx, &format)) ||
        // FALSE: SAPI converts whatever the voice makes to the format above,
        // the one Say reads.
        FAILED(state->Voice->SetOutput(state->Output.Get(), FALSE)))
        return false;
    state_ = std::move(state);
    rate_ = SaidRate;
    return true;
}

std::vector<float> TSapiVoice::Say(char character) {
    const bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
    const bool digit = character >= '0' && character <= '9';
    if (!state_ || !(letter || digit)) return {};
    // A small letter, spelled: a capital is named with the word for capital,
    // and a lone "a" read as a word is an article.
    const wchar_t c = static_cast<wchar_t>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
    const std::wstring text = L"<spell>" + std::wstring(1, c) + L"</spell>";

    // Each clip follows the last in the stream: read from where this one starts.
    ULARGE_INTEGER start{}, end{};
    HGLOBAL memory = nullptr;
    if (FAILED(state_->Memory->Seek({}, STREAM_SEEK_CUR, &start)) ||
        FAILED(state_->Voice->Speak(text.c_str(), SPF_IS_XML, nullptr)) ||
        FAILED(state_->Memory->Seek({}, STREAM_SEEK_CUR, &end)) ||
        FAILED(GetHGlobalFromStream(state_->Memory.Get(), &memory)))
        return {};
    if (end.QuadPart <= start.QuadPart || end.QuadPart > GlobalSize(memory)) return {};
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
    if (!bytes) return {};
    const size_t count = static_cast<size_t>(end.QuadPart - start.QuadPart) / 2;
    std::vector<float> said(count);
    for (size_t i = 0; i < count; ++i) {
        int16_t sample;
        std::memcpy(&sample, bytes + start.QuadPart + 2 * i, 2);
        said[i] = static_cast<float>(sample) / 32768.0f;
    }
    GlobalUnlock(memory);
    return said;
}
