#!/usr/bin/env bash
# migotek-replay for Windows under Wine on Xvfb: a long road through every
# effect, with digests on the way and a shot at the end. It fails when the
# tool crashes, stalls, gives fewer digests than asked or a bad picture.
# Where a Linux build's replay is at hand (LINUX_REPLAY, else build-test/ in
# the sources), both run the same road and the digests are compared line by
# line; a difference is told, not failed: the C libraries' sin and cos may
# round the last bit differently.
set -euo pipefail
build=${MIGOTEK_BUILD_DIR:?MIGOTEK_BUILD_DIR is the Windows build folder}
src=${MIGOTEK_SOURCE_DIR:?MIGOTEK_SOURCE_DIR is the source folder}
out="${E2E_OUT:-$build/e2e-out}/$(basename "$0" .sh)"
rm -rf "$out"
mkdir -p "$out"
exe="$build/migotek-replay.exe"
linux=${LINUX_REPLAY:-$src/build-test/migotek-replay}
W=800 H=450 SEED=2026
# Non-ASCII on purpose: the tool takes UTF-8 paths on both systems.
shots="shots-żółw"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$exe" ] || fail "no $exe: build the target migotek-replay"

# Wine turns the command line into UTF-16 from the Unix locale's charset.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
export WINEPREFIX="$out/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LIBGL_ALWAYS_SOFTWARE=1
XVFB_PID=
# The prefix is 700 MB that nothing reads afterwards.
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The road: the pointer starts at the bottom-left corner; one world unit is
# one pixel; the panel's items lie along the top edge.
script="$out/road.txt"
tick=0
: >"$script"
at() { tick=$1; echo "tick $tick" >>"$script"; }
line() { echo "$1" >>"$script"; }
then_() { at $((tick + $1)); line "$2"; }
click() { at $((tick + 2)); line "down $1"; at $((tick + 1)); line "up $1"; }
# drag BUTTON TICKS DX DY: held for TICKS ticks, moving DX DY counts each.
drag() {
  local i
  at $((tick + 2)); line "down $1"
  for ((i = 0; i < $2; i++)); do at $((tick + 1)); line "move $3 $4"; done
  at $((tick + 1)); line "up $1"
}
# The weather row (rain, then snow), fish on and their tool.
at 1; line "move 49 -300"; click left
then_ 2 "move 0 23"; click left
then_ 2 "move -33 0"; click left
then_ 2 "move 330 -23"; click right; click left
# Both box switches, snakes, worms; a stroke of fish.
then_ 2 "move -99 0"; click right
then_ 2 "move -165 0"; click right
then_ 2 "move 60 0"; click right
then_ 2 "move 73 0"; click right
then_ 2 "move 131 0"
then_ 2 "move -100 120"; drag left 90 -2 0; then_ 1 digest
# Seeds, particles along a stroke, the wheel both ways, flies.
then_ 2 "move 214 -120"; click left
then_ 2 "move -80 140"; drag left 120 1 0
then_ 2 "move -271 -300"; click left
then_ 2 "move 80 100"; drag left 60 2 1; then_ 2 "wheel 1"; then_ 3 "wheel -1"
then_ 2 "move -68 -300"; click right; click left
then_ 2 "move 0 150"; drag left 60 1 0
then_ 1 digest
# The right button calls fish and flies; burst what comes.
drag right 400 0 0; then_ 1 digest
then_ 600 digest
# Letters: painted, then every letter and digit key tapped.
then_ 2 "move -1000 -1000"; then_ 1 "move 115 5"; then_ 60 "move 0 0"; click right; click left
then_ 2 "move 100 150"; drag left 120 -1 0; then_ 60 digest
for key in 0x1E 0x30 0x2E 0x20 0x12 0x21 0x22 0x23 0x17 0x24 0x25 0x26 0x32 0x31 0x18 0x19 \
           0x10 0x13 0x1F 0x14 0x16 0x2F 0x11 0x2D 0x15 0x2C 0x02 0x03 0x04 0x05 0x06 0x07 0x08 \
           0x09 0x0A 0x0B; do
  then_ 3 "key down $key"; then_ 1 "key up $key"
done
then_ 1 digest
# Balls: a stroke of them falling and piling up.
then_ 2 "move -1000 -1000"; then_ 1 "move 313 0"; then_ 30 "move 0 0"
click right; click left
drag left 120 0 1; then_ 200 digest
# Then the world left to itself for 3000 ticks, with a look now and then.
for i in 1 2 3 4 5 6; do then_ 500 digest; done
line "shot road"
wanted=$(grep -c '^digest$' "$script")
echo "road: $(wc -l <"$script") lines, $tick ticks, $wanted digests, seed $SEED, ${W}x$H"

start_xvfb() {
  local numfile="$out/display" end
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numfile" >"$out/xvfb.log" 2>&1 &
  XVFB_PID=$!
  end=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$end" ]; do
    if [ -s "$numfile" ]; then
      export DISPLAY=":$(head -n1 "$numfile")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no X server: $(cat "$out/xvfb.log")"
}
start_xvfb

t0=$(date +%s)
mkdir "$WINEPREFIX"
wineserver -p
timeout -k 5 240 wineboot --init >"$out/wineboot.log" 2>&1 || fail "no Wine prefix: $(tail -5 "$out/wineboot.log")"
t1=$(date +%s)
echo "Wine prefix: $((t1 - t0)) s"

# The tool is started from the test's folder: the script and the shots'
# folder are given relative to it, the pictures found beside the executable.
cd "$out"
rc=0
WINE_RUN_TIMEOUT=180 "$src/tools/windows/wine-run.sh" "$exe" --seed "$SEED" --size "${W}x$H" \
  --script road.txt --out "$shots" >windows.raw || rc=$?
tr -d '\r' <windows.raw >windows.txt
t2=$(date +%s)
echo "Windows replay: $((t2 - t1)) s, exit $rc"
[ "$rc" = 124 ] || [ "$rc" = 137 ] && fail "the Windows replay stalled (twice over 180 s)"
[ "$rc" = 0 ] || fail "the Windows replay ended with $rc: $(grep -v '^world\|^options' windows.txt | tail -5)"
got=$(grep -c '^digest after tick ' windows.txt || true)
[ "$got" -ge "$wanted" ] || fail "the Windows replay gave $got digests of $wanted"
png="$out/$shots/road.png"
[ -s "$png" ] || fail "no shot at $png"
size=$(identify -format '%m %wx%h' "$png") || fail "the shot is no image"
[ "$size" = "PNG ${W}x$H" ] || fail "the shot is $size, not PNG ${W}x$H"
# A frame of the field has many colours; a blank one would have one.
colours=$(identify -format '%k' "$png")
[ "$colours" -gt 100 ] || fail "the shot has only $colours colours"
echo "Windows: $got digests, the shot is $size with $colours colours"

# Each digest in a file of its own, numbered from 1.
awk '/^digest after tick /{n++} n{print > ("windows." n)}' windows.txt
# The road reached every effect on Windows too, judged by the lists' counts
# after its parts: "count DIGEST LIST".
count() { awk -v list="$2" '$1 == list {print $2; exit}' "windows.$1"; }
# more DIGEST LIST THAN WHY: the list holds more than THAN.
more() {
  local n
  n=$(count "$1" "$2")
  [ "${n:-0}" -gt "$3" ] || fail "$4: digest $1 counts ${n:-no} $2"
}
# fewer DIGEST LATER LIST WHY: the list shrank from one digest to the later.
fewer() {
  local a b
  a=$(count "$1" "$3") b=$(count "$2" "$3")
  [ "${b:-0}" -lt "${a:-0}" ] || fail "$4: $3 went from ${a:-none} to ${b:-none}"
}
more 1 rybki 0 "no fish swim"
more 2 waz 0 "no snake came"
more 2 pestki 20 "no seeds were scattered"
more 2 muchy 5 "no flies were painted"
fewer 2 3 muchy "no flies were swatted"
fewer 2 4 pestki "no seeds were eaten"
more 4 robaki 0 "no worms came"
more 4 boxes 0 "no boxes came"
more 5 znaki 5 "no letters were painted"
fewer 5 6 znaki "no letters were popped"
more 7 kulki 10 "no balls were painted"
grep -qx 'effects 1 1 1 1 1 1 1 1 1 1' windows.7 || fail "not every effect is on: $(grep '^effects' windows.7)"
for ((i = 2; i <= wanted; i++)); do
  cmp -s "windows.$((i - 1))" "windows.$i" && fail "the world stood still between digests $((i - 1)) and $i"
done

if [ ! -x "$linux" ]; then
  echo "no Linux replay at $linux: no comparison"
  echo "PASSED"
  exit 0
fi
lrc=0
timeout -k 5 120 "$linux" --seed "$SEED" --size "${W}x$H" --script road.txt --out linux-shots \
  >linux.txt 2>linux.err || lrc=$?
t3=$(date +%s)
echo "Linux replay: $((t3 - t2)) s, exit $lrc"
if [ "$lrc" != 0 ]; then
  echo "the Linux replay failed ($(tail -2 linux.err)): no comparison"
  echo "PASSED"
  exit 0
fi

# Linux's digests in files of their own, as Windows' are.
awk '/^digest after tick /{n++} n{print > ("linux." n)}' linux.txt
# Two digests, line by line and number by number: which lines differ, the
# first number that does, and how far apart they have drifted.
compare_digests='
function abs(v) { return v < 0 ? -v : v }
function numeric(s) { return s ~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/ }
NR == FNR { a[FNR] = $0; na = FNR; next }
{ b[FNR] = $0; nb = FNR }
END {
  n = na > nb ? na : nb
  for (i = 1; i <= n; i++) {
    if (a[i] == b[i]) continue
    lines++
    cx = split(a[i], x, /[ ,;]+/); cy = split(b[i], y, /[ ,;]+/)
    if (cx != cy) shape++
    if (index(" " labels " ", " " x[1] " ") == 0) labels = labels (labels == "" ? "" : " ") x[1]
    for (j = 1; j <= cx && j <= cy; j++) {
      if (x[j] == y[j]) continue
      if (!first) first = sprintf("line %d \"%s\", number %d: %s on Linux, %s on Windows", i, x[1], j - 1, x[j], y[j])
      if (numeric(x[j]) && numeric(y[j])) {
        d = abs(x[j] - y[j]); m = abs(x[j]) > abs(y[j]) ? abs(x[j]) : abs(y[j])
        if (d > maxd) maxd = d
        if (m > 0 && d / m > maxr) maxr = d / m
      } else words++
    }
    if (!first) first = sprintf("line %d \"%s\": %d numbers on Linux, %d on Windows", i, x[1], cx - 1, cy - 1)
  }
  if (!lines) { print "the same"; exit }
  printf "DIFFERS in %d of %d lines (%s); first at %s; largest difference %.3g (relative %.3g)", lines, n, labels, first, maxd, maxr
  if (shape) printf "; %d lines have more or fewer numbers", shape
  if (words) printf "; %d words differ", words
  printf "\n"
}'
lgot=$(grep -c '^digest after tick ' linux.txt || true)
[ "$lgot" -ge "$wanted" ] || echo "the Linux replay gave only $lgot digests of $wanted"
same=0 firstdiff=
for ((i = 1; i <= wanted && i <= lgot; i++)); do
  verdict=$(awk "$compare_digests" "linux.$i" "windows.$i")
  echo "digest $i ($(head -n1 "linux.$i")): $verdict"
  if [ "$verdict" = "the same" ]; then same=$((same + 1)); else firstdiff=${firstdiff:-$i}; fi
done
echo "digests the same on both systems: $same of $wanted${firstdiff:+; the first to differ is digest $firstdiff}"
if [ -s "linux-shots/road.png" ]; then
  pixels=$(compare -metric AE "linux-shots/road.png" "$png" null: 2>&1 || true)
  echo "the last shot's pixels that differ between the systems: $pixels"
fi
echo "PASSED"
