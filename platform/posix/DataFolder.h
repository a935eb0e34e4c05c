// Where the program's folder dane/ lies: beside the executable (a build
// tree, or an unpacked copy), else in the installed data folder.
#pragma once

#include <string>
#include <vector>

// exeDir ends with a slash (as SDL_GetBasePath gives it). Returns the folder
// that holds dane/, or exeDir when none does, so that the missing pictures
// are reported as they always were.
std::string DataFolder(const std::string& exeDir);

// The dane/ folders DataFolder looks at, in its order, up to the one it
// takes: what a message about a missing picture names.
std::vector<std::string> PictureFoldersSearched(const std::string& exeDir);

// The lines added below a message about a picture: its full path, the
// folders searched and what to do.
std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>& folders);
