#include "platform/posix/DataFolder.h"

#include <sys/stat.h>

#ifndef MIGOTEK_DATA_FROM_BIN
#define MIGOTEK_DATA_FROM_BIN "../share/migotek"
#endif

namespace {
bool HasDane(const std::string& folder) {
    struct stat st {};
    return stat((folder + "dane").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}

std::string DataFolder(const std::string& exeDir) {
    if (HasDane(exeDir)) return exeDir;
    const std::string installed = exeDir + MIGOTEK_DATA_FROM_BIN "/";
    return HasDane(installed) ? installed : exeDir;
}
