#!/usr/bin/env bash
# Builds SDL2 for the browser (Emscripten) from Debian's source package, once
# per SDL2 version and Emscripten version, into a cache outside the source
# tree; prints the prefix. The machine's apt configuration is left alone: the
# source entry, its lists and the download live in a private apt state
# inside the cache.
set -euo pipefail
cache="${XDG_CACHE_HOME:-$HOME/.cache}/migotek/web"
mkdir -p "$cache"
# Two builds at once (two clones, two shells) would fight over the same folders.
exec 9>"$cache/lock"
flock 9

source "$(dirname "$0")/../sdl2-source.sh"

emscripten=$(dpkg-query -W -f='${Version}' emscripten)
key="sdl2-${version//[:+~]/_}-emscripten${emscripten//[:+~]/_}"
prefix="$cache/$key"
if [ -f "$prefix/.built" ]; then echo "$prefix"; exit 0; fi

echo "web: building SDL2 $version for Emscripten into $prefix (once; about ten minutes)" >&2
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
sdl2_source "$work"
# Debian's emcc finds its node modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
# No threads: the page runs on the browser's main thread, without the
# cross-origin isolation that shared memory needs.
emcmake cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >&2
ninja -C "$work/build" -j "$(nproc)" install >&2
rm -rf "$work"
touch "$prefix/.built"
echo "$prefix"
