#include "platform/System.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/windows/AccessKeys.h"
#include "platform/windows/AccessKeysSystem.h"
#include "platform/windows/SapiVoice.h"
#include "platform/windows/Wide.h"

namespace {
// Set aside once the one-copy check has passed; put back once, by whichever
// way out comes first (the console's close runs on a thread of its own).
std::atomic<bool> AccessKeysTaken{false};

// Where the accessibility keys' originals wait for the end of the run, or
// for the next start after a crash.
std::string StateFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return "";
    return Utf8(std::wstring(buffer, n)) + "\\Migotek";
}

// A program built for the window system has no standard error of its own:
// started from a console, its lines go to that console; started with its
// output sent somewhere (a script, a test), they go there.
void FindStandardError() {
    const auto usable = [](DWORD which) {
        HANDLE h = GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
    };
    if (usable(STD_ERROR_HANDLE) && usable(STD_OUTPUT_HANDLE)) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!usable(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    if (!usable(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

BOOL WINAPI EndOnConsoleEvent(DWORD) {
    EndSystem();
    std::_Exit(0);
}

// A crash still puts the keys back if it can; the next start does otherwise.
LONG WINAPI PutBackOnCrash(EXCEPTION_POINTERS*) {
    EndSystem();
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

void StartSystem() {
    FindStandardError();
    SetConsoleCtrlHandler(EndOnConsoleEvent, TRUE);
    SetUnhandledExceptionFilter(PutBackOnCrash);
}

void SetSystemAside() {
    const std::string folder = StateFolder();
    if (folder.empty()) return;
    WindowsAccessSystem system;
    TakeAccessKeys(system, folder);
    // Given back whatever the answer: a refused change may have left some.
    AccessKeysTaken = true;
}

void EndSystem() {
    if (!AccessKeysTaken.exchange(false)) return;
    WindowsAccessSystem system;
    GiveBackAccessKeys(system, StateFolder());
}

std::string DisplayName() { return ""; }
std::string NoDisplayReason() { return ""; }
// Windows shows a box on its own desktop, and it is all a user sees there.
bool BoxWithoutDisplay() { return true; }

std::string SystemLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return "";
    // "pl-PL" as the catalogues' folders name it.
    std::string tag = Utf8(name);
    for (char& c : tag)
        if (c == '-') c = '_';
    return tag;
}

void QuietSoundLibrary() {}

std::unique_ptr<TNameVoice> NameVoice() {
    const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string named;
    for (const char* v : variables)
        if (const char* value = std::getenv(v); value && *value) {
            named = value;
            break;
        }
    return std::make_unique<TSapiVoice>(GetUserDefaultUILanguage(), named);
}

void PutThreadBehind() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

void RunFrames(void (*wait)(), void (*turn)()) {
    for (;;) {
        wait();
        turn();
    }
}

bool HasThreads() { return true; }
