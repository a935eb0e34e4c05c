#!/usr/bin/env bash
# Builds SDL2 for Windows from Debian's source package, once per SDL2 version
# and toolchain, into a cache outside the source tree; prints the prefix.
# The machine's apt configuration is left alone: the source entry, its lists
# and the download live in a private apt state inside the cache.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/migotek/windows"
mkdir -p "$cache"
# Two builds at once (two clones, two shells) would fight over the same folders.
exec 9>"$cache/lock"
flock 9

source "$(dirname "$0")/../sdl2-source.sh"

toolchain="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)-$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
key="sdl2-${version//[:+~]/_}-gcc${toolchain//[:+~]/_}"
prefix="$cache/$key"
if [ -f "$prefix/.built" ]; then echo "$prefix"; exit 0; fi

echo "windows: building SDL2 $version for Windows into $prefix (once)" >&2
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
sdl2_source "$work"
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/tools/windows/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_STATIC=OFF -DSDL_TEST=OFF >&2
ninja -C "$work/build" -j "$(nproc)" install >&2
rm -rf "$work"
touch "$prefix/.built"
echo "$prefix"
