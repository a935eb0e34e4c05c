// Where the program's folder dane/ lies: beside the executable (a build
// tree, or an unpacked copy), else in the installed data folder.
#pragma once

#include <string>

// exeDir ends with a slash (as SDL_GetBasePath gives it). Returns the folder
// that holds dane/, or exeDir when none does, so that the missing pictures
// are reported as they always were.
std::string DataFolder(const std::string& exeDir);
