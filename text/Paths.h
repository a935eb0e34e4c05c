#pragma once
// File names travel through the program as UTF-8. A narrow name handed to
// the C library is read in the system's code page where that is not UTF-8
// (Windows' ANSI one), so a folder with Polish letters would not be found:
// files are opened through a path made from the UTF-8 bytes.
#include <filesystem>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
