// On Windows the pictures lie in dane\ beside the program, installed or
// unpacked from the zip alike.
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/UserTexts.h"
#include "platform/windows/Wide.h"

std::string DataFolder(const std::string& exeDir) { return exeDir; }

// Nothing is put between the two parts, so exeDir must end in a separator: "C:\toy\" gives
// "C:\toy\dane\".
std::vector<std::string> PictureFoldersSearched(const std::string& exeDir) { return {exeDir + "dane\\"}; }

std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>& folders) {
    std::wstring file = Wide(picturePath);
    // Only this copy, made for the message, changes: "a/b.png" is shown as "a\b.png".
    for (wchar_t& c : file)
        if (c == L'/') c = L'\\';
    std::string advice = Fill(Tr(texts::PictureNamed), {Utf8(file)}) + "\n" + Tr(texts::FoldersSearched) + "\n";
    for (const std::string& folder : folders) advice += "  " + folder + "\n";
    return advice + Tr(texts::ReinstallWindows);
}

// The current directory belongs to the whole process, so success moves the base of relative paths
// for every thread; on failure it stays as it was.
bool EnterFolder(const std::string& folder) {
    if (SetCurrentDirectoryW(Wide(folder).c_str())) return true;
    std::fprintf(stderr, "migotek: cannot enter %s (error %lu)\n", folder.c_str(), GetLastError());
    return false;
}
