#pragma once
// Reads a compiled gettext catalogue (.mo), to check what a translation
// holds before it is installed.
#include <string>
#include <vector>

struct TCatalogueEntry {
    std::string Context;  // empty when the text has none
    std::string Id;
    std::vector<std::string> Translations;  // one, or one per plural form
};

// Every entry but the header. False, with why, when the file is not a
// catalogue or any table or string lies outside it.
bool ReadCatalogue(const std::string& path, std::vector<TCatalogueEntry>& entries, std::string& why);
