// The texts of the command line and of a message about a picture, in one
// place; each is looked up in the user's language where it is shown (Tr),
// with "%s" where a name goes in (Fill).
#pragma once

#include <string>

#include "text/Translation.h"

namespace texts {

// The help is made of three texts: the line for Ctrl+Alt+K in the middle
// says what that chord does on the system the program was built for.
inline constexpr TMessage UsageStart = MessageIn("command line",
    "Usage: migotek [--help | --version]\n"
    "\n"
    "Migotek is a full-screen toy for children of two to four who are learning\n"
    "to use a mouse. Started without arguments it fills the screen: the left\n"
    "button paints, the right button pops, the wheel throws flakes, and an adult\n"
    "picks tools on the panel at the top edge.\n"
    "\n"
    "Keys for adults:\n"
    "  Alt+F4      end the toy\n"
    "  Ctrl+Alt+M  sound off and on again\n"
    "  Ctrl+Alt+P  lock the panel, so that a child cannot change the tools,\n"
    "              and unlock it again; a padlock in the bottom-right\n"
    "              corner shows which for four seconds\n"
    "  Ctrl+Alt+C  clear the field: everything on it bursts at once\n");

// Where a desktop may refuse the toy the keys and remember it.
inline constexpr TMessage KeysChordDesktop = MessageIn("command line",
    "  Ctrl+Alt+K  ask the desktop again to let the toy keep the keys, after\n"
    "              a refusal (GNOME remembers one: then Super, Alt+Tab and\n"
    "              the like leave the toy)\n");
// Windows asks nobody, but drops a keyboard hook that waited too long.
inline constexpr TMessage KeysChordWindows = MessageIn("command line",
    "  Ctrl+Alt+K  hold the keyboard again, should Windows have let it go\n"
    "              (then the Windows key, Alt+Tab and the like leave the toy)\n");

inline constexpr TMessage UsageEnd = MessageIn("command line",
    "\n"
    "Environment (yes: 1, true, yes or on; no: 0, false, no, off or empty):\n"
    "  MIGOTEK_SOUND=0            start silent, without opening the sound card\n"
    "  MIGOTEK_SPEECH=0           popped letters and digits do not say their names\n"
    "  MIGOTEK_PANEL_LOCKED=1     start with the panel locked\n"
    "  MIGOTEK_FULL_RESOLUTION=1  always draw the field at full resolution, never\n"
    "                             smaller and magnified on a slow computer\n"
    "  MIGOTEK_FRAME_STATS=1      write which way the frames are drawn, then the\n"
    "                             frames, ticks and scale of every second, to\n"
    "                             standard error\n"
    "  MIGOTEK_FIXED_FUNCTION=1   draw without shaders, for a graphics driver\n"
    "                             whose shaders draw wrongly\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n");

// The whole help, in the user's language, for this system.
inline std::string Usage() {
#ifdef _WIN32
    const TMessage keysChord = KeysChordWindows;
#else
    const TMessage keysChord = KeysChordDesktop;
#endif
    return std::string(Tr(UsageStart)) + Tr(keysChord) + Tr(UsageEnd);
}

// On standard error at start, and again whenever the desktop is found to
// keep a refusal; the title shows the parent the same.
inline constexpr TMessage KeysRefusedLine = MessageIn("keyboard lock",
    "the desktop was told not to let the toy keep the keys, so a child's Super, Alt+Tab and the like "
    "leave it; Ctrl+Alt+K asks again");

// The argument as given goes in.
inline constexpr TMessage BadArgument = MessageIn("command line", "unknown argument '%s'");

// Added below a message about a picture; its full path goes in.
inline constexpr TMessage PictureNamed = MessageIn("picture message", "The picture %s could not be read.");
inline constexpr TMessage FoldersSearched = MessageIn("picture message", "Folders searched for the pictures:");
inline constexpr TMessage Reinstall =
    MessageIn("picture message", "Reinstalling the migotek package puts the pictures back.");
inline constexpr TMessage ReinstallWindows =
    MessageIn("picture message", "Installing Migotek again puts the pictures back.");

}  // namespace texts
