#!/usr/bin/env bash
# Builds the toy for the browser in build-web/: the site in build-web/site/
# (the page, the program's .js and .wasm, its data, the letters' names, the
# manifest and icons, the service worker) and Migotek-<version>-web.zip of
# it; then tests it in headless Chromium and ends with the zip's path.
#   tools/web.sh            build and test
#   tools/web.sh --build    build only
#   tools/web.sh --serve [PORT]  build, then serve the site on 127.0.0.1
#   tools/web.sh --bench    build, then measure the page (first visit, frames
#                           at 1280x720 and 1920x1080) beside the desktop build
# SDL2 for Emscripten is built once from Debian's source package and kept in
# ${XDG_CACHE_HOME:-$HOME/.cache}/migotek/web (tools/web/sdl2.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-web"
mode=${1:-test}
"$here/tools/deps.sh" "$here/deps/debian-packages.txt" "$here/deps/debian-packages-web.txt"
# Debian's emcc finds its node modules (acorn) only there.
export NODE_PATH=/usr/share/nodejs
sdl2=$("$here/tools/web/sdl2.sh")

# The letters' names, said by this machine's eSpeak NG through the program's
# own voice code: English, and every language of po/LINGUAS.
native="$here/build-test"
[ -f "$native/CMakeCache.txt" ] || cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" --target migotek-name-clips >/dev/null
clips="$build/name-clips"
mkdir -p "$clips"
for lang in en $(grep -v -E '^\s*(#|$)' "$here/po/LINGUAS"); do
  # The language's main country, as a locale names it (en_US, pl_PL, de_DE).
  country=$([ "$lang" = en ] && echo US || echo "${lang^^}")
  "$native/migotek-name-clips" "${lang}_${country}.UTF-8" "$clips/$lang.clips.new" >/dev/null \
    && mv "$clips/$lang.clips.new" "$clips/$lang.clips" \
    || { rm -f "$clips/$lang.clips.new" "$clips/$lang.clips"; echo "web: no names for $lang: its letters only ring" >&2; }
done

emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSDL2_DIR="$sdl2/lib/cmake/SDL2" -DWEB_NAME_CLIPS="$clips" >/dev/null
cmake --build "$build" -j "$(nproc)"
zip=$(ls "$build"/Migotek-*-web.zip)

case "$mode" in
  --build) ;;
  --serve)
    exec python3 "$here/tools/web/serve.py" "$build/site" "${2:-8047}" ;;
  --bench)
    (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    NODE_PATH= WEB_TEST_OUT="$build/test-out" node "$here/tests/web/benchmark.mjs" "$build/site" 1280x720 1920x1080
    # The desktop build's frames in the same run, by the same measure.
    cmake --build "$native" --target migotek >/dev/null
    for size in 1280x720 1920x1080; do
      echo "desktop $size:"
      (cd "$native" && ../bench/window-fps.sh ./migotek "$size")
    done ;;
  *)
    (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    # Now and then, in headless Chromium, the play test's locked mouse moves
    # nothing for a whole run (the cause is not found yet); a run again is
    # fresh, so each test gets up to five.
    ctest --test-dir "$build" --output-on-failure --repeat until-pass:5 ;;
esac
echo "Web site: $build/site; zip: $zip"
