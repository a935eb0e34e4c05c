#include "platform/System.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The program's texts are UTF-8, and a console reads bytes in its own code
// page (852 under a Polish Windows): "Użycie" would come out as "UÅ¼ycie".
// A stream that goes to a console is sent through a pipe instead, and a
// thread of its own writes what comes out of it to the console as UTF-16.
// A stream that goes to a pipe or a file keeps its UTF-8 bytes.
struct TConsoleStream {
    std::FILE* Stream;
    HANDLE Console = nullptr;
    HANDLE Reader = nullptr;  // the pipe's end the thread reads
    HANDLE Thread = nullptr;
};
TConsoleStream ConsoleStreams[] = {{stdout}, {stderr}};

// Whole characters only: a character cut between two reads waits for its end.
DWORD WINAPI WriteToConsole(void* data) {
    auto& stream = *static_cast<TConsoleStream*>(data);
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    for (;;) {
        const bool read = ReadFile(stream.Reader, buffer, sizeof buffer, &got, nullptr) && got > 0;
        if (read) pending.append(buffer, got);
        std::size_t whole = pending.size();
        if (read) {
            // Back over an unfinished last character: at most three bytes.
            std::size_t start = whole;
            while (start > 0 && whole - start < 3 && (static_cast<unsigned char>(pending[start - 1]) & 0xC0) == 0x80)
                --start;
            if (start > 0) {
                const auto lead = static_cast<unsigned char>(pending[start - 1]);
                const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (length > 1 && whole - (start - 1) < length) whole = start - 1;
            }
        }
        if (whole > 0) {
            const int n = MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(whole), nullptr, 0);
            std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
            if (n > 0) MultiByteToWideChar(CP_UTF8, 0, pending.data(), static_cast<int>(whole), wide.data(), n);
            DWORD written = 0;
            if (!wide.empty()) WriteConsoleW(stream.Console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
            pending.erase(0, whole);
        }
        if (!read) return 0;
    }
}

void WriteConsolesWide() {
    for (TConsoleStream& stream : ConsoleStreams) {
        const int fd = _fileno(stream.Stream);
        if (fd < 0) continue;
        const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
        DWORD mode = 0;
        if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) continue;
        HANDLE reader = nullptr, writer = nullptr;
        if (!CreatePipe(&reader, &writer, nullptr, 0)) continue;
        // The console's handle stays open for the thread: the stream's
        // descriptor is now the pipe's.
        HANDLE own = nullptr;
        // Binary: the console makes its own line ends of "\n".
        const int pipeFd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
        if (pipeFd < 0 || !DuplicateHandle(GetCurrentProcess(), console, GetCurrentProcess(), &own, 0, FALSE,
                                           DUPLICATE_SAME_ACCESS)) {
            if (pipeFd >= 0) _close(pipeFd); else CloseHandle(writer);
            CloseHandle(reader);
            continue;
        }
        std::fflush(stream.Stream);
        const bool moved = _dup2(pipeFd, fd) == 0;
        _close(pipeFd);
        stream.Console = own;
        stream.Reader = reader;
        if (moved) stream.Thread = CreateThread(nullptr, 0, WriteToConsole, &stream, 0, nullptr);
        if (!stream.Thread) {
            // Without its reader a full pipe would stop the program.
            CloseHandle(reader);
            stream.Reader = nullptr;
        }
    }
}

// Everything written so far reaches the console before the program ends:
// the pipe is closed, and its thread writes what is left and ends.
void FinishConsoles() {
    // Once, whichever way out comes first.
    for (TConsoleStream& stream : ConsoleStreams) {
        const HANDLE thread = InterlockedExchangePointer(&stream.Thread, nullptr);
        if (!thread) continue;
        std::fflush(stream.Stream);
        _close(_fileno(stream.Stream));
        WaitForSingleObject(thread, 2000);
    }
}

BOOL WINAPI EndOnConsoleEvent(DWORD) {
    EndSystem();
    std::_Exit(0);
}

void GiveBackKeys() {
    if (!AccessKeysTaken.exchange(false)) return;
    WindowsAccessSystem system;
    GiveBackAccessKeys(system, StateFolder());
}

// A crash still puts the keys back if it can; the next start does otherwise.
// The consoles' streams are left alone: the crash may have come in the middle
// of a write, holding a stream's lock.
LONG WINAPI PutBackOnCrash(EXCEPTION_POINTERS*) {
    GiveBackKeys();
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

void StartSystem() {
    FindStandardError();
    WriteConsolesWide();
    // A return from main ends here; every other way out passes EndSystem.
    std::atexit(FinishConsoles);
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
    GiveBackKeys();
    FinishConsoles();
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
