#include "platform/windows/AccessKeysSystem.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

static_assert(SKF_STICKYKEYSON == access_flags::On && FKF_FILTERKEYSON == access_flags::On &&
              TKF_TOGGLEKEYSON == access_flags::On);
static_assert(SKF_HOTKEYACTIVE == access_flags::HotKeyActive && FKF_HOTKEYACTIVE == access_flags::HotKeyActive &&
              TKF_HOTKEYACTIVE == access_flags::HotKeyActive);
static_assert(SKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey &&
              FKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey && TKF_CONFIRMHOTKEY == access_flags::ConfirmHotKey);
static_assert(sizeof(DWORD) == sizeof(std::uint32_t));

bool WindowsAccessSystem::Get(TAccessKeys& keys) {
    STICKYKEYS sticky{};
    sticky.cbSize = sizeof sticky;
    FILTERKEYS filter{};
    filter.cbSize = sizeof filter;
    TOGGLEKEYS toggle{};
    toggle.cbSize = sizeof toggle;
    if (!SystemParametersInfoW(SPI_GETSTICKYKEYS, sizeof sticky, &sticky, 0) ||
        !SystemParametersInfoW(SPI_GETFILTERKEYS, sizeof filter, &filter, 0) ||
        !SystemParametersInfoW(SPI_GETTOGGLEKEYS, sizeof toggle, &toggle, 0))
        return false;
    keys.StickyFlags = sticky.dwFlags;
    keys.Filter = {filter.dwFlags, filter.iWaitMSec, filter.iDelayMSec, filter.iRepeatMSec, filter.iBounceMSec};
    keys.ToggleFlags = toggle.dwFlags;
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
    const bool stickySet = SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof sticky, &sticky, 0);
    const bool filterSet = SystemParametersInfoW(SPI_SETFILTERKEYS, sizeof filter, &filter, 0);
    const bool toggleSet = SystemParametersInfoW(SPI_SETTOGGLEKEYS, sizeof toggle, &toggle, 0);
    return stickySet && filterSet && toggleSet;
}
