/*
 * Checks a fixed list of places for a folder dane and builds the text shown when a picture is
 * missing; search and report walk the same list.
 */
#include "platform/posix/DataFolder.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/UserTexts.h"

#ifndef MIGOTEK_DATA_FROM_BIN
#define MIGOTEK_DATA_FROM_BIN "../share/migotek"
#endif

namespace {
// The name is appended as it stands, so folder must end with a slash; a link to a directory counts
// too.
bool HasDane(const std::string& folder) {
    struct stat st {};
    return stat((folder + "dane").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Both places a data folder can be, beside the program first.
std::vector<std::string> Candidates(const std::string& exeDir) {
    // The slash is joined at compile time, so the macro must be a string literal: "/opt/bin/"
    // gives "/opt/bin/../share/migotek/".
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
        // Tested after the push, so the folder that matched is listed too.
        if (HasDane(folder)) break;
    }
    return searched;
}

std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>& folders) {
    // Normalised as text only, so the file need not exist.
    const std::string file = std::filesystem::path(picturePath).lexically_normal().string();
    std::string advice = Fill(Tr(texts::PictureNamed), {file}) + "\n" + Tr(texts::FoldersSearched) + "\n";
    for (const std::string& folder : folders) advice += "  " + folder + "\n";
    return advice + Tr(texts::Reinstall);
}
