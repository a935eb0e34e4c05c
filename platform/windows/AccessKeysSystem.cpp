#include "platform/windows/AccessKeysSystem.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ntsecapi.h>

#include <cstdio>

static_assert(SKF_STICKYKEYSON == access_flags::On && FKF_FILTERKEYSON == access_flags::On &&
              TKF_TOGGLEKEYSON == access_flags::On && HCF_HIGHCONTRASTON == access_flags::On &&
              MKF_MOUSEKEYSON == access_flags::On);
static_assert(SKF_HOTKEYACTIVE == access_flags::HotKeyActive && FKF_HOTKEYACTIVE == access_flags::HotKeyActive &&
              TKF_HOTKEYACTIVE == access_flags::HotKeyActive && HCF_HOTKEYACTIVE == access_flags::HotKeyActive &&
              MKF_HOTKEYACTIVE == access_flags::HotKeyActive);
static_assert(SKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey &&
              FKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey && TKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey &&
              HCF_CONFIRMHOTKEY == access_flags::ConfirmHotKey && MKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey);
static_assert(sizeof(DWORD) == sizeof(std::uint32_t));

namespace {
// HIGHCONTRAST holds a pointer to its scheme's name, valid until the next
// read: it is read again right before each write and handed back as it was.
bool GetHighContrast(HIGHCONTRASTW& contrast) {
    contrast = {};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
}
}  // namespace

bool WindowsAccessSystem::Get(TAccessKeys& keys) {
    STICKYKEYS sticky{};
    sticky.cbSize = sizeof sticky;
    FILTERKEYS filter{};
    filter.cbSize = sizeof filter;
    TOGGLEKEYS toggle{};
    toggle.cbSize = sizeof toggle;
    HIGHCONTRASTW contrast;
    MOUSEKEYS mouse{};
    mouse.cbSize = sizeof mouse;
    if (!SystemParametersInfoW(SPI_GETSTICKYKEYS, sizeof sticky, &sticky, 0) ||
        !SystemParametersInfoW(SPI_GETFILTERKEYS, sizeof filter, &filter, 0) ||
        !SystemParametersInfoW(SPI_GETTOGGLEKEYS, sizeof toggle, &toggle, 0) || !GetHighContrast(contrast) ||
        !SystemParametersInfoW(SPI_GETMOUSEKEYS, sizeof mouse, &mouse, 0))
        return false;
    keys.StickyFlags = sticky.dwFlags;
    keys.Filter = {filter.dwFlags, filter.iWaitMSec, filter.iDelayMSec, filter.iRepeatMSec, filter.iBounceMSec};
    keys.ToggleFlags = toggle.dwFlags;
    keys.HighContrastFlags = contrast.dwFlags;
    keys.Mouse = {mouse.dwFlags, mouse.iMaxSpeed, mouse.iTimeToMaxSpeed, mouse.iCtrlSpeed};
    return true;
}

// fWinIni 0: the change lives in the session only and never reaches the
// user's profile, so a run that dies before giving the settings back cannot
// outlast a sign-out. No SPIF_SENDCHANGE either: the hot keys are read from
// these settings themselves, and a broadcast would only stir every other
// window on the desktop, at the start and again at the end.
bool WindowsAccessSystem::Set(const TAccessKeys& keys) {
    STICKYKEYS sticky{};
    sticky.cbSize = sizeof sticky;
    sticky.dwFlags = keys.StickyFlags;
    FILTERKEYS filter{};
    filter.cbSize = sizeof filter;
    filter.dwFlags = keys.Filter.Flags;
    filter.iWaitMSec = keys.Filter.WaitMSec;
    filter.iDelayMSec = keys.Filter.DelayMSec;
    filter.iRepeatMSec = keys.Filter.RepeatMSec;
    filter.iBounceMSec = keys.Filter.BounceMSec;
    TOGGLEKEYS toggle{};
    toggle.cbSize = sizeof toggle;
    toggle.dwFlags = keys.ToggleFlags;
    MOUSEKEYS mouse{};
    mouse.cbSize = sizeof mouse;
    mouse.dwFlags = keys.Mouse.Flags;
    mouse.iMaxSpeed = keys.Mouse.MaxSpeed;
    mouse.iTimeToMaxSpeed = keys.Mouse.TimeToMaxSpeed;
    mouse.iCtrlSpeed = keys.Mouse.CtrlSpeed;
    const bool stickySet = SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof sticky, &sticky, 0);
    const bool filterSet = SystemParametersInfoW(SPI_SETFILTERKEYS, sizeof filter, &filter, 0);
    const bool toggleSet = SystemParametersInfoW(SPI_SETTOGGLEKEYS, sizeof toggle, &toggle, 0);
    HIGHCONTRASTW contrast;
    bool contrastSet = GetHighContrast(contrast);
    if (contrastSet) {
        contrast.dwFlags = keys.HighContrastFlags;
        contrastSet = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    }
    const bool mouseSet = SystemParametersInfoW(SPI_SETMOUSEKEYS, sizeof mouse, &mouse, 0);
    return stickySet && filterSet && toggleSet && contrastSet && mouseSet;
}

// The logon session's number (unique until the computer restarts) with the
// time of that sign-in; where the system keeps no such time for the
// program, with the minute the computer started instead: either pair is
// never seen again in a later sign-in. Read once: the sign-in cannot change
// while the program runs.
std::string WindowsAccessSystem::SignIn() {
    static const std::string signIn = [] {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::string();
        TOKEN_STATISTICS stats{};
        DWORD size = 0;
        const bool read = GetTokenInformation(token, TokenStatistics, &stats, sizeof stats, &size);
        CloseHandle(token);
        if (!read) return std::string();
        LUID logon = stats.AuthenticationId;
        char text[64];
        PSECURITY_LOGON_SESSION_DATA data = nullptr;
        if (LsaGetLogonSessionData(&logon, &data) == 0 && data && data->LogonTime.QuadPart > 0) {
            std::snprintf(text, sizeof text, "logon-%08lx%08lx-%llx", static_cast<unsigned long>(logon.HighPart),
                          static_cast<unsigned long>(logon.LowPart),
                          static_cast<unsigned long long>(data->LogonTime.QuadPart));
            LsaFreeReturnBuffer(data);
            return std::string(text);
        }
        if (data) LsaFreeReturnBuffer(data);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
        const unsigned long long startedMinute = (ticks / 10000 - GetTickCount64()) / 60000;
        std::snprintf(text, sizeof text, "boot-%08lx%08lx-%llx", static_cast<unsigned long>(logon.HighPart),
                      static_cast<unsigned long>(logon.LowPart), startedMinute);
        return std::string(text);
    }();
    return signIn;
}
