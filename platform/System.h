#pragma once
// What the program asks of its operating system beyond SDL. platform/posix/
// and platform/windows/ each answer it; the program above them is the same.
#include <memory>
#include <string>
#include <vector>

class TNameVoice;

// First thing in main: how a signal or a closed console ends the program,
// where its lines on standard error go.
void StartSystem();
// Puts back what the program changed in the system while it ran. Called by
// every way out of the program that it controls; what a crash leaves is put
// back by the next start.
void EndSystem();
// After the one-copy check, before the window: the system settings a child
// could trip over while playing are set aside until EndSystem.
void SetSystemAside();

// The display the video drivers will try first, as a person would name it;
// empty where the system has none to name.
std::string DisplayName();
// Why no window can be opened at all, before trying; empty when one may.
std::string NoDisplayReason();
// Whether a message box can be shown without a connection to a display.
bool BoxWithoutDisplay();
// True when another copy already runs for this user and display, with a
// line on standard error.
bool AnotherCopyRuns(const std::string& display);

// The folder that holds dane/ (exeDir ends with a slash): beside the
// executable, else where the program is installed.
std::string DataFolder(const std::string& exeDir);
std::vector<std::string> PictureFoldersSearched(const std::string& exeDir);
std::string PictureAdvice(const std::string& picturePath, const std::vector<std::string>& folders);
// Makes a UTF-8 folder the working one; false, with a line on standard
// error, when it cannot.
bool EnterFolder(const std::string& folder);

// The language of the system's own interface ("pl_PL"), for the texts where
// no locale variable names one; empty where the locale always says.
std::string SystemLanguage();

// Before the audio device opens: what the system's sound library would
// print where there is no sound card is kept off standard error.
void QuietSoundLibrary();
// The system's voice for the letters' names, in the texts' language; opened
// and used on the names' worker only.
std::unique_ptr<TNameVoice> NameVoice();
// Turns the program's loop for ever: on a desktop it waits (wait) until
// there may be work and then takes a turn; a page's turns are the
// browser's animation frames, which wait themselves.
[[noreturn]] void RunFrames(void (*wait)(), void (*turn)());

// Whether the program may start threads of its own: a web page has only
// the browser's.
bool HasThreads();
// Runs first on the names' worker: the names may come a moment later, the
// frames and the sound must not.
void PutThreadBehind();
