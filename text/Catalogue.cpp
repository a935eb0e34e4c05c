/*
 * Parses a compiled gettext catalogue: ReadCatalogue loads the whole file into one string, Reader
 * picks words and strings out of it with bounds checks, and the results are split into context, id
 * and plural forms. The magic number is read first, since it decides the byte order of all later
 * reads. A failure sets why and leaves entries empty.
 */
#include "text/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "text/Paths.h"

namespace {
class Reader {
public:
    Reader(const std::string& bytes, bool swap) : bytes_(bytes), swap_(swap) {}

    bool Word(uint64_t offset, uint32_t& value) const {
        // The first test keeps the subtraction from wrapping when offset lies past the end.
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t b = static_cast<uint8_t>(bytes_[offset + k]);
            // Unswapped, the bytes DE 12 04 95 give 0x950412DE whatever the machine's own byte
            // order.
            v |= swap_ ? b << (8 * (3 - k)) : b << (8 * k);
        }
        value = v;
        return true;
    }

    // String n of the table at offset: its length and offset, checked
    // against the file, and the NUL the format puts after it.
    bool String(uint32_t table, uint32_t n, std::string& out) const {
        uint32_t length = 0, at = 0;
        // Eight bytes per entry, length then offset. Summed in 64 bits: table 0xFFFFFFF8 with n =
        // 1 would wrap to 0 in 32.
        const uint64_t entry = uint64_t(table) + uint64_t(n) * 8;
        if (!Word(entry, length) || !Word(entry + 4, at)) return false;
        // The >= leaves room for the NUL: 5 bytes at offset 20 need a file of at least 26.
        if (uint64_t(at) + length >= bytes_.size() || bytes_[uint64_t(at) + length] != '\0') return false;
        out.assign(bytes_, at, length);
        return true;
    }

private:
    // A reference, so the string must outlive the reader.
    const std::string& bytes_;
    bool swap_;
};

std::vector<std::string> SplitAtNul(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t nul; (nul = s.find('\0', from)) != std::string::npos; from = nul + 1)
        parts.push_back(s.substr(from, nul - from));
    // The rest after the last NUL is a part too, so even an empty string yields one and front()
    // has an element.
    parts.push_back(s.substr(from));
    return parts;
}
}  // namespace

bool ReadCatalogue(const std::string& path, std::vector<TCatalogueEntry>& entries, std::string& why) {
    entries.clear();
    std::ifstream file(Utf8Path(path), std::ios::binary);
    if (!file) {
        why = "cannot open " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    uint32_t magic = 0;
    if (!Reader(bytes, false).Word(0, magic) || (magic != 0x950412de && magic != 0xde120495)) {
        why = path + " is not a gettext catalogue";
        return false;
    }
    const Reader r(bytes, magic == 0xde120495);
    uint32_t count = 0, originals = 0, translations = 0;
    if (!r.Word(8, count) || !r.Word(12, originals) || !r.Word(16, translations) ||
        uint64_t(count) * 8 > bytes.size()) {
        why = path + ": its tables do not fit in the file";
        return false;
    }
    for (uint32_t n = 0; n < count; ++n) {
        std::string key, value;
        if (!r.String(originals, n, key) || !r.String(translations, n, value)) {
            why = path + ": text " + std::to_string(n) + " lies outside the file";
            entries.clear();
            return false;
        }
        if (key.empty()) continue;  // the header
        TCatalogueEntry e;
        if (const size_t eot = key.find('\004'); eot != std::string::npos) {
            e.Context = key.substr(0, eot);
            key.erase(0, eot + 1);
        }
        e.Id = SplitAtNul(key).front();  // the singular; plural ids follow it
        e.Translations = SplitAtNul(value);
        entries.push_back(std::move(e));
    }
    return true;
}
