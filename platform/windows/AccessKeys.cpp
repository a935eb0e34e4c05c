#include "platform/windows/AccessKeys.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Each # is one number, in the order of Fields. The version is there so that
// a later layout is never read as this one.
constexpr const char* Layout = "migotek accesskeys 1\nsticky #\nfilter # # # # #\ntoggle #\n";
constexpr std::size_t MaxFileSize = 256;
constexpr std::uint32_t HotKeyFlags = access_flags::HotKeyActive | access_flags::ConfirmHotKey;

std::array<std::uint32_t*, 7> Fields(TAccessKeys& k) {
    return {&k.StickyFlags,     &k.Filter.Flags,      &k.Filter.WaitMSec, &k.Filter.DelayMSec,
            &k.Filter.RepeatMSec, &k.Filter.BounceMSec, &k.ToggleFlags};
}

// A parent who uses a feature keeps its shortcut too.
std::uint32_t WithoutHotKey(std::uint32_t flags) {
    return (flags & access_flags::On) ? flags : flags & ~HotKeyFlags;
}

TAccessKeys WithoutHotKeys(TAccessKeys k) {
    k.StickyFlags = WithoutHotKey(k.StickyFlags);
    k.Filter.Flags = WithoutHotKey(k.Filter.Flags);
    k.ToggleFlags = WithoutHotKey(k.ToggleFlags);
    return k;
}

std::string Format(TAccessKeys k) {
    const auto fields = Fields(k);
    std::string text;
    std::size_t next = 0;
    for (const char* c = Layout; *c; ++c)
        text += *c == '#' ? std::to_string(*fields[next++]) : std::string(1, *c);
    return text;
}

std::optional<TAccessKeys> Parse(const std::string& text) {
    TAccessKeys k;
    const auto fields = Fields(k);
    std::size_t next = 0, pos = 0;
    for (const char* c = Layout; *c; ++c) {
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
    if (Format(k) != text || WithoutHotKeys(k) == k) return std::nullopt;
    return k;
}

// Through the wide path on Windows: a narrow name would pass through the
// ANSI code page and lose the letters of a Polish user name.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<TAccessKeys> Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Never more than one byte past the longest file: enough for Parse to
    // refuse a longer one.
    std::string text(MaxFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

// Written whole under another name first: a crash in the middle leaves the
// file that was there, never half of one.
bool Save(const fs::path& folder, const TAccessKeys& keys) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path part = folder / (std::string(AccessKeysFileName) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Format(keys);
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
}

TAccessTake TakeAccessKeys(TAccessSystem& system, const std::string& folder) {
    const fs::path dir = PathOf(folder);
    const fs::path file = dir / AccessKeysFileName;
    std::error_code ec;
    TAccessKeys originals;
    if (!system.Get(originals)) return TAccessTake::Failed;

    // A file that does not parse is overwritten or removed, below or at the end.
    const std::optional<TAccessKeys> saved = Load(file);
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
        fs::remove(file, ec);
        return TAccessTake::Unneeded;
    }
    if (!Save(dir, originals)) return TAccessTake::Failed;
    if (!system.Set(off)) {
        // Part of it may have been changed.
        if (system.Set(originals)) fs::remove(file, ec);
        return TAccessTake::Failed;
    }
    return TAccessTake::Off;
}

bool GiveBackAccessKeys(TAccessSystem& system, const std::string& folder) {
    const fs::path file = PathOf(folder) / AccessKeysFileName;
    std::error_code ec;
    const std::optional<TAccessKeys> saved = Load(file);
    if (saved && !system.Set(*saved)) return false;
    fs::remove(file, ec);
    return true;
}
