// Every text the platform shows a person, in one place: the command line's
// help, the version line, and the advice added to a message about a picture.
// Each is one whole text, with printf's %s where a name goes in.
#pragma once

namespace texts {

inline constexpr const char* Usage =
    "Usage: migotek [--help | --version]\n"
    "\n"
    "Migotek is a full-screen toy for children of two to four who are learning\n"
    "to use a mouse. Started without arguments it fills the screen: the left\n"
    "button paints, the right button pops, the wheel throws flakes, and an adult\n"
    "picks tools on the panel at the top edge. The texts on screen are Polish.\n"
    "\n"
    "Keys for adults:\n"
    "  Alt+F4      end the toy\n"
    "  Ctrl+Alt+M  sound off and on again\n"
    "  Ctrl+Alt+P  lock the panel, so that a child cannot change the tools,\n"
    "              and unlock it again; a small padlock in the bottom-right\n"
    "              corner shows which for a moment\n"
    "  Ctrl+Alt+C  clear the field: everything on it bursts at once\n"
    "\n"
    "Environment:\n"
    "  MIGOTEK_SOUND=0         start silent, without opening the sound card\n"
    "  MIGOTEK_PANEL_LOCKED=1  start with the panel locked\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n";

// %s: the version.
inline constexpr const char* Version = "migotek %s\n";

// %s: the argument as given.
inline constexpr const char* BadArgument = "migotek: unknown argument '%s'\n";

// Added below a message about a picture. %s: the file's full path.
inline constexpr const char* PictureNamed = "The picture %s could not be read.";
inline constexpr const char* FoldersSearched = "Folders searched for the pictures:";
inline constexpr const char* Reinstall = "Reinstalling the migotek package puts the pictures back.";

}  // namespace texts
