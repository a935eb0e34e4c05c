#include "platform/windows/AccessKeys.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Each # is one number, in the order of Fields; @ is the sign-in that wrote
// the file. The version is there so that a later layout is never read as
// this one, nor an earlier one, which could not tell its sign-in.
constexpr const char* Layout =
    "migotek accesskeys 2\nsignin @\nsticky #\nfilter # # # # #\ntoggle #\nhighcontrast #\nmousekeys # # # #\n";
constexpr std::size_t MaxSignIn = 64;
constexpr std::size_t MaxFileSize = 512;
constexpr std::uint32_t HotKeyFlags = access_flags::HotKeyActive | access_flags::ConfirmHotKey;

std::array<std::uint32_t*, 12> Fields(TAccessKeys& k) {
    return {&k.StickyFlags,       &k.Filter.Flags,      &k.Filter.WaitMSec, &k.Filter.DelayMSec,
            &k.Filter.RepeatMSec, &k.Filter.BounceMSec, &k.ToggleFlags,     &k.HighContrastFlags,
            &k.Mouse.Flags,       &k.Mouse.MaxSpeed,    &k.Mouse.TimeToMaxSpeed, &k.Mouse.CtrlSpeed};
}

// A parent who uses a feature keeps its shortcut too.
std::uint32_t WithoutHotKey(std::uint32_t flags) {
    return (flags & access_flags::On) ? flags : flags & ~HotKeyFlags;
}

TAccessKeys WithoutHotKeys(TAccessKeys k) {
    for (std::uint32_t* flags : {&k.StickyFlags, &k.Filter.Flags, &k.ToggleFlags, &k.HighContrastFlags, &k.Mouse.Flags})
        *flags = WithoutHotKey(*flags);
    return k;
}

bool SignInChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool UsableSignIn(const std::string& signIn) {
    if (signIn.empty() || signIn.size() > MaxSignIn) return false;
    for (char c : signIn)
        if (!SignInChar(c)) return false;
    return true;
}

std::string Format(TAccessKeys k, const std::string& signIn) {
    const auto fields = Fields(k);
    std::string text;
    std::size_t next = 0;
    for (const char* c = Layout; *c; ++c)
        text += *c == '#' ? std::to_string(*fields[next++]) : *c == '@' ? signIn : std::string(1, *c);
    return text;
}

struct TSaved {
    TAccessKeys Keys;
    std::string SignIn;
};

std::optional<TSaved> Parse(const std::string& text) {
    TSaved saved;
    const auto fields = Fields(saved.Keys);
    std::size_t next = 0, pos = 0;
    for (const char* c = Layout; *c; ++c) {
        if (*c == '@') {
            const std::size_t start = pos;
            while (pos < text.size() && pos - start <= MaxSignIn && SignInChar(text[pos])) ++pos;
            saved.SignIn = text.substr(start, pos - start);
            if (!UsableSignIn(saved.SignIn)) return std::nullopt;
            continue;
        }
        if (*c != '#') {
            if (pos >= text.size() || text[pos++] != *c) return std::nullopt;
            continue;
        }
        std::uint64_t value = 0;
        const std::size_t start = pos;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            if (pos - start == 10) return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        }
        if (pos == start || value > UINT32_MAX) return std::nullopt;
        *fields[next++] = static_cast<std::uint32_t>(value);
    }
    // Only what Format writes (no leading zeros, nothing after), and only
    // settings this code would have changed: it saves no others.
    if (Format(saved.Keys, saved.SignIn) != text || WithoutHotKeys(saved.Keys) == saved.Keys) return std::nullopt;
    return saved;
}

// Through the wide path on Windows: a narrow name would pass through the
// ANSI code page and lose the letters of a Polish user name.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The originals in the file, when it is one this code wrote in this sign-in.
std::optional<TAccessKeys> Load(const fs::path& file, const std::string& signIn) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Never more than one byte past the longest file: enough for Parse to
    // refuse a longer one.
    std::string text(MaxFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::optional<TSaved> saved = Parse(text);
    if (!saved || saved->SignIn != signIn) return std::nullopt;
    return saved->Keys;
}

// Written whole under another name first: a crash in the middle leaves the
// file that was there, never half of one.
bool Save(const fs::path& folder, const TAccessKeys& keys, const std::string& signIn) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path part = folder / (std::string(AccessKeysFileName) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Format(keys, signIn);
        out.close();
        if (!out) {
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, folder / AccessKeysFileName, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return false;
    }
    return true;
}

// The file, and the folder once nothing else is in it: a user who never
// needs the file again should not keep an empty folder of the toy's.
void Remove(const fs::path& folder) {
    std::error_code ec;
    fs::remove(folder / AccessKeysFileName, ec);
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) fs::remove(folder, ec);
}
}

TAccessTake TakeAccessKeys(TAccessSystem& system, const std::string& folder) {
    const fs::path dir = PathOf(folder);
    // Without it a file could outlive the sign-in and be taken for the next
    // one's settings: nothing is changed then.
    const std::string signIn = system.SignIn();
    if (!UsableSignIn(signIn)) return TAccessTake::Failed;
    TAccessKeys originals;
    if (!system.Get(originals)) return TAccessTake::Failed;

    // A file that does not parse, or another sign-in's, is overwritten or
    // removed, below or at the end.
    const std::optional<TAccessKeys> saved = Load(dir / AccessKeysFileName, signIn);
    if (saved) {
        // A run that never ended left its own settings behind. Once the
        // saved ones are back the system's reading of them is the truth;
        // when they cannot be put back the file's copy is.
        TAccessKeys reread;
        if (system.Set(*saved) && system.Get(reread))
            originals = reread;
        else
            originals = *saved;
    }

    const TAccessKeys off = WithoutHotKeys(originals);
    if (off == originals) {
        Remove(dir);
        return TAccessTake::Unneeded;
    }
    if (!Save(dir, originals, signIn)) return TAccessTake::Failed;
    if (!system.Set(off)) {
        // Part of it may have been changed.
        if (system.Set(originals)) Remove(dir);
        return TAccessTake::Failed;
    }
    return TAccessTake::Off;
}

bool GiveBackAccessKeys(TAccessSystem& system, const std::string& folder) {
    const fs::path dir = PathOf(folder);
    const std::optional<TAccessKeys> saved = Load(dir / AccessKeysFileName, system.SignIn());
    if (saved && !system.Set(*saved)) return false;
    Remove(dir);
    return true;
}
