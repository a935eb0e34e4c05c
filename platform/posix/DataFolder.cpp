#include "platform/posix/DataFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/posix/UserTexts.h"

#ifndef MIGOTEK_DATA_FROM_BIN
#define MIGOTEK_DATA_FROM_BIN "../share/migotek"
#endif

namespace {
bool HasDane(const std::string& folder) {
    struct stat st {};
    return stat((folder + "dane").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Both places a data folder can be, beside the program first.
std::vector<std::string> Candidates(const std::string& exeDir) {
    return {exeDir, exeDir + MIGOTEK_DATA_FROM_BIN "/"};
}
}

std::string DataFolder(const std::string& exeDir) {
    for (const std::string& folder : Candidates(exeDir))
        if (HasDane(folder)) return folder;
    return exeDir;
}

std::vector<std::string> PictureFoldersSearched(const std::string& exeDir) {
    std::vector<std::string> searched;
    for (const std::string& folder : Candidates(exeDir)) {
        // "/usr/bin/../share/migotek/dane/" is named as a person would write it.
        searched.push_back(std::filesystem::path(folder + "dane/").lexically_normal().string());
        if (HasDane(folder)) break;
    }
    return searched;
}

namespace {
std::string Fill(const char* format, const std::string& value) {
    const int size = std::snprintf(nullptr, 0, format, value.c_str());
    if (size < 0) return format;
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value.c_str());
    out.pop_back();
    return out;
}
}

std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>& folders) {
    const std::string file = std::filesystem::path(picturePath).lexically_normal().string();
    std::string advice = Fill(texts::PictureNamed, file) + "\n" + texts::FoldersSearched + "\n";
    for (const std::string& folder : folders) advice += "  " + folder + "\n";
    return advice + texts::Reinstall;
}
