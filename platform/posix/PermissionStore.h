// The desktop's stored answer to the toy's request to keep the keys (to
// inhibit the compositor's shortcuts). GNOME asks the parent once and keeps
// the answer in the permission store on the session bus, table "gnome", id
// "shortcuts-inhibitor", under the toy's desktop entry; a refusal stored
// there is never asked again and the protocol never tells the toy of it.
#pragma once

#include <string>

#include "platform/KeysAnswers.h"

// The session bus's address as libdbus would take it, but never one that
// would start a bus (X11 autolaunch): DBUS_SESSION_BUS_ADDRESS, else the
// user bus socket in XDG_RUNTIME_DIR; empty when there is none.
std::string SessionBusAddress();

// Both wait for a reply at most timeoutMs and never start a bus; the store
// itself is started by the bus when it is installed.
TStoredAnswer LookUpKeysAnswer(const std::string& busAddress, const char* entry, int timeoutMs);
// Whether the desktop entry is where the XDG data folders say desktops find
// entries. GNOME keeps and heeds a stored answer only for a window it knows
// by its entry: without one it asks at every start, whatever is stored.
bool DesktopEntryFound(const char* entry);
// True when a refusal was stored and is now forgotten: the desktop asks
// again at the next request of a window it has not answered yet. An answer
// that lets the toy keep the keys is kept.
bool ForgetKeysRefusal(const std::string& busAddress, const char* entry, int timeoutMs);
