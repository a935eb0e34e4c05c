// Windows' accessibility shortcuts ask the user a question when a child mashes
// the keys: Shift pressed five times (Sticky Keys), right Shift held eight
// seconds (Filter Keys), Num Lock held five seconds (Toggle Keys), left Alt +
// left Shift + Print Screen (High Contrast), left Alt + left Shift + Num Lock
// (Mouse Keys). Their hot keys are off while the toy runs. The settings found
// at the start are saved in a file before anything is changed and put back at
// the end; after a run that never reached its end the next start in the same
// sign-in finds them there.
#pragma once

#include <cstdint>
#include <string>

// Bits of the settings' flags, the same for each feature (the Windows side
// checks them against winuser.h).
namespace access_flags {
inline constexpr std::uint32_t On = 0x1;             // SKF_STICKYKEYSON, FKF_FILTERKEYSON, ..., MKF_MOUSEKEYSON
inline constexpr std::uint32_t HotKeyActive = 0x4;   // SKF_, FKF_, TKF_, HCF_, MKF_HOTKEYACTIVE
inline constexpr std::uint32_t ConfirmHotKey = 0x8;  // SKF_, FKF_, TKF_, HCF_, MKF_CONFIRMHOTKEY
}

// FILTERKEYS without its size.
struct TFilterKeys {
    std::uint32_t Flags = 0;
    std::uint32_t WaitMSec = 0;
    std::uint32_t DelayMSec = 0;
    std::uint32_t RepeatMSec = 0;
    std::uint32_t BounceMSec = 0;
    bool operator==(const TFilterKeys&) const = default;
};

// MOUSEKEYS without its size and its reserved fields.
struct TMouseKeys {
    std::uint32_t Flags = 0;
    std::uint32_t MaxSpeed = 0;
    std::uint32_t TimeToMaxSpeed = 0;
    std::uint32_t CtrlSpeed = 0;
    bool operator==(const TMouseKeys&) const = default;
};

// Every field the settings hold beside their sizes: STICKYKEYS and TOGGLEKEYS
// have only their flags; HIGHCONTRAST's scheme is never changed, so only its
// flags are kept.
struct TAccessKeys {
    std::uint32_t StickyFlags = 0;
    TFilterKeys Filter;
    std::uint32_t ToggleFlags = 0;
    std::uint32_t HighContrastFlags = 0;
    TMouseKeys Mouse;
    bool operator==(const TAccessKeys&) const = default;
};

// The system's settings; the tests put a stand-in in their place.
struct TAccessSystem {
    virtual ~TAccessSystem() = default;
    virtual bool Get(TAccessKeys& keys) = 0;
    // Writes all of them even when one is refused; false when any was.
    virtual bool Set(const TAccessKeys& keys) = 0;
    // The user's sign-in this program runs in, told apart from every other
    // sign-in of any boot (letters, digits and '-' only); empty when the
    // system cannot tell. A sign-out drops the settings changed for the
    // session, so a file from another sign-in holds nothing to put back.
    virtual std::string SignIn() = 0;
};

// The file in the caller's folder that holds the originals while they are
// changed.
inline constexpr const char* AccessKeysFileName = "accesskeys.txt";

enum class TAccessTake {
    Off,       // the hot keys are off; the originals are in the file
    Unneeded,  // every hot key was off already or its feature is on: nothing changed, no file
    Failed,    // the sign-in or the settings could not be read, the file not written or the change was refused
};

// At the start, before the first key is read. folder is UTF-8 and is made
// when missing. Originals a crashed run of the same sign-in left in the file
// are put back first: they, not what that run left behind, are what the user
// had. A file of another sign-in, or one that does not read as one this code
// wrote, is dropped unused.
TAccessTake TakeAccessKeys(TAccessSystem& system, const std::string& folder);

// At every end, whatever TakeAccessKeys answered, even when the program ends
// without running destructors: puts back the originals in the file and then
// removes it, and the folder when nothing else is in it. True when nothing
// is left to give back; a refused change keeps the file for the next start.
bool GiveBackAccessKeys(TAccessSystem& system, const std::string& folder);
