#!/usr/bin/env bash
# Builds the Windows program, its tests and its installer in build-windows/,
# runs the tests under Wine, and ends with the installer's path.
# SDL2 for Windows is built once from Debian's source package and kept in
# ${XDG_CACHE_HOME:-$HOME/.cache}/migotek/windows (tools/windows/sdl2.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-windows"
"$here/tools/deps.sh" "$here/deps/debian-packages-windows.txt"
sdl2=$("$here/tools/windows/sdl2.sh")
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/tools/windows/toolchain.cmake" -DWIN_DEPS="$sdl2"
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target installer zip

# One Wine prefix for the tests that share one (the unit tests); the
# end-to-end tests make their own. Its server stays up for the run, so that
# each program starts in a fraction of a second, and is ended afterwards.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine asks for no display for the unit tests; one that is set but gone would stall it.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot --init >/dev/null 2>&1
trap 'WINEPREFIX="$build/wine-prefix" wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure
echo "Windows installer: $(ls "$build"/Migotek-Setup-*.exe)"
