#!/usr/bin/env bash
# Are the letters' names heard? A speech recogniser (pocketsphinx, en-us,
# restricted to the 36 names) hears, side by side in one run and with the
# same faint noise:
#   espeak  eSpeak NG's own names (the espeak-ng command, the toy's voice and
#           settings: en-us, each character said as the library says it)
#   before  the toy's mixed output, bell and name, of the sound code at
#           revision OLD
#   now     the same of this tree
# The toy's output is made by migotek-names-say (bench/names/): a headless
# world, a letter popped by its key, the program's mixer. Both toy sets are
# brought to one gain (the names' peak to half of full scale); eSpeak's clips
# to the same peak.
# LEVELS=own leaves every set at the level it is made at instead (the toy's
# names peak at 0.22, eSpeak's at about 0.4): as heard at one volume.
# Run from a build folder of this tree: ../bench/names-heard.sh
# OLD=REV (default: the revision before the names were let through the
# bell, else HEAD), TRIALS (5), NOISE (RMS, 0.01), KEEP=DIR keeps the clips.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(pwd)
trials=${TRIALS:-5}
noise=${NOISE:-0.01}
"$here/tools/deps.sh" "$here/bench/names-heard-packages.txt"

if [ -z "${OLD:-}" ]; then
  OLD=HEAD
  first=$(git -C "$here" log --format=%H -S NamedBellLength -- sound/Synth.cpp | tail -n1)
  [ -n "$first" ] && OLD="$first^"
fi
out=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && cp -r "$out" "$KEEP"; rm -rf "$out"' EXIT

cmake --build "$build" --target migotek-names-say -j2 >/dev/null
# The older sound code, built alone and linked where this build's is.
mkdir -p "$out/old/src" "$out/old/obj"
git -C "$here" archive "$OLD" sound | tar -x -C "$out/old/src"
link=$(cd "$build" && ninja -t commands migotek-names-say | tail -n1)
sound_lib=$(grep -o '[^ ]*libmigotek_sound\.a' <<<"$link")
for f in "$out"/old/src/sound/*.cpp; do
  g++ -std=c++20 -O2 -I"$out/old/src" -I"$here" $(pkg-config --cflags espeak-ng) -c "$f" \
    -o "$out/old/obj/$(basename "$f" .cpp).o"
done
ar qc "$out/old/libmigotek_sound.a" "$out"/old/obj/*.o
g++ -std=c++20 -O2 -I"$out/old/src" -I"$here" -c "$here/bench/names/main.cpp" -o "$out/old/main.o"
objs=$(grep -o '[^ ]*names/main\.cpp\.o' <<<"$link")
old_link=${link/$objs/$out/old/main.o}
old_link=${old_link/$sound_lib/$out/old/libmigotek_sound.a}
old_link=$(sed -E "s| -o [^ ]+| -o $out/old/migotek-names-say|" <<<"$old_link")
(cd "$build" && eval "$old_link")

mkdir -p "$out/espeak" "$out/before" "$out/now"
for c in {a..z} {0..9}; do
  espeak-ng -v en-us -m -w "$out/espeak/$c-22k.wav" "<say-as interpret-as=\"tts:char\">$c</say-as>"
  sox -D "$out/espeak/$c-22k.wav" -r 16000 "$out/espeak/$c.wav"
done
# The names in English, as under an en_US locale.
voice=(env LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=)
"${voice[@]}" "$out/old/migotek-names-say" "$out/before"
"${voice[@]}" "$build/bench/migotek-names-say" "$out/now"

# The toy's names peak at 0.22 of full scale: both its sets by 0.5 / 0.22.
gain=:2.2727 espeak=espeak
[ "${LEVELS:-}" = own ] && gain=:1 espeak=espeak:1
echo "$trials trials of the 36 names, noise RMS $noise; old sound code: $(git -C "$here" rev-parse --short "$OLD")"
python3 "$here/bench/names-heard.py" "$out/heard" "$trials" "$noise" \
  "$espeak=$out/espeak" "before$gain=$out/before" "now$gain=$out/now"
