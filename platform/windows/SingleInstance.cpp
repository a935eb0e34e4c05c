// One copy of the toy per user session: a named mutex in the session's
// namespace. Windows drops it when the process ends, however it ends.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/System.h"
#include "text/Translation.h"

bool AnotherCopyRuns(const std::string&) {
    // Held by the handle, never closed, until the process ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\org.migotek.Migotek");
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        std::fprintf(stderr, "migotek: %s\n", Tr("already running"));
        return true;
    }
    // No mutex at all: a toy that will not start is worse than a second copy.
    if (!mutex)
        std::fprintf(stderr, "migotek: %s\n",
                     Fill(Tr("cannot check for another copy: %s"), {std::to_string(GetLastError())}).c_str());
    return false;
}
