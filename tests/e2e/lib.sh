# Shared helpers for the end-to-end tests: the real program in a real X
# server (Xvfb), driven by real input events (xdotool), seen by screenshots.
# Source it from a test script; the caller sets MIGOTEK_BIN (CTest does).
set -euo pipefail
# The program speaks the user's language: tests that read its words run it in
# English, whatever the machine's locale; a test of another language sets its own.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

# Every test has a folder of its own: tests may run side by side.
E2E_OUT="${E2E_OUT:-/tmp/migotek-e2e}/$(basename "$0" .sh)"
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"
# The one-copy lock is kept per display in the runtime folder: each test has
# its own, so that a copy still ending in the test before, on a display number
# its X server has just given up, is no copy of this test's.
export XDG_RUNTIME_DIR="$E2E_OUT/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The tests look at pixels: the playfield stays at the window's resolution
# however slowly the busy machine draws.
export MIGOTEK_FULL_RESOLUTION=1
SCREEN_W=${SCREEN_W:-1280}
SCREEN_H=${SCREEN_H:-720}
XVFB_PID=
APP_PID=

fail() { echo "FAIL: $*" >&2; exit 1; }

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# Starts Xvfb on a display it picks itself (so that tests running side by
# side never share one) and exports DISPLAY.
start_xvfb() {
  local numfile="$E2E_OUT/display.$$"
  rm -f "$numfile"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
    3>"$numfile" >"$E2E_OUT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    if [ -s "$numfile" ]; then
      export DISPLAY=":$(head -n1 "$numfile")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no X server could be started: $(cat "$E2E_OUT/xvfb.log")"
}

# Polls until a command succeeds: wait_until SECONDS WHAT COMMAND...
# Fails the test with WHAT when SECONDS pass first. Tests wait for what they
# check, never for a fixed time: a loaded machine only makes them slower.
wait_until() {
  local limit=$1 what=$2 end
  shift 2
  end=$(( $(date +%s) + limit ))
  until "$@" >/dev/null; do
    [ "$(date +%s)" -lt "$end" ] || fail "waited ${limit}s in vain: $what"
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
      fail "the program ended while waiting: $what: $(cat "$E2E_OUT/app.err")"
    fi
    sleep 0.1
  done
}

# "R G B" of screen pixels, one line per X Y pair, read straight off the
# X server (a screenshot is too slow to poll with).
probe() { "$XPROBE" "$@"; }

# The title's star (world (400, 150)) and the background beside it at the
# same height: the background is a vertical gradient, so only the star parts them.
title_shown() {
  local px
  mapfile -t px < <(probe "$(sx 400)" "$(sy 150)" "$(sx 780)" "$(sy 150)")
  ! near "${px[0]}" "${px[1]}" 6
}
title_gone() {
  local px
  mapfile -t px < <(probe "$(sx 400)" "$(sy 150)" "$(sx 780)" "$(sy 150)")
  near "${px[0]}" "${px[1]}" 3
}

# Starts the program (optionally another binary: start_app PATH) and waits
# for its window and for its first frame with the pictures loaded: the title.
start_app() {
  local bin=${1:-$MIGOTEK_BIN}
  "$bin" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
  APP_PID=$!
  wait_until 60 "the window" xdotool search --name '^Migotek$'
  wait_until 60 "the title drawn" title_shown
}

# Waits until the title's 500 ticks are over.
wait_title_gone() { wait_until 90 "the title gone" title_gone; }

# Waits up to $1 seconds (default 3) for the program to end and sets
# EXIT_CODE to its exit code, or to "timeout". Not to be run in a subshell:
# only this shell can collect its child's exit code.
EXIT_CODE=
wait_exit() {
  local limit=${1:-3} i
  for i in $(seq $((limit * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$APP_PID" 2>/dev/null; then EXIT_CODE=timeout; return 0; fi
  EXIT_CODE=0
  wait "$APP_PID" || EXIT_CODE=$?
  APP_PID=
}

# Relative mouse motion in mouse counts; the program moves its own pointer
# by 2 world units a count.
move_rel() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.15; }
# World units are SCREEN_W / 800 pixels; y from the world's bottom.
sx() { echo $(( $1 * SCREEN_W / 800 )); }
sy() { echo $(( (450 - $1) * SCREEN_W / 800 )); }
# Relative moves in small steps, so that no single event leaves the window.
move_by() {
  local dx=$1 dy=$2 step=20 mx my
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    mx=$(( dx > step ? step : (dx < -step ? -step : dx) ))
    my=$(( dy > step ? step : (dy < -step ? -step : dy) ))
    xdotool mousemove_relative -- "$mx" "$my"
    sleep 0.03
    dx=$(( dx - mx )); dy=$(( dy - my ))
  done
  sleep 0.15
}
# Button 1 left, 3 right.
click() { xdotool mousedown "$1"; sleep 0.1; xdotool mouseup "$1"; sleep 0.15; }
press() { xdotool mousedown "$1"; sleep 0.1; }
release() { xdotool mouseup "$1"; sleep 0.1; }
key() { xdotool key "$@"; }

# Whole-screen screenshot to $E2E_OUT/NAME.png; prints the path.
screenshot() {
  local out="$E2E_OUT/$1.png"
  xwd -root -silent | /usr/bin/convert xwd:- "png:$out"
  echo "$out"
}

# "R G B" of one pixel of a PNG, x from the left, y from the top.
pixel() {
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)] %[fx:int(255*p{'"$2,$3"'}.g)] %[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# Succeeds when colour "R G B" is within TOL (default 6) of the expected one.
near() {
  local got=($1) want=($2) tol=${3:-6} i d
  for i in 0 1 2; do
    d=$(( got[i] - want[i] )); d=${d#-}
    [ "$d" -le "$tol" ] || return 1
  done
}

# The roads below compare shots under the panel, with the program's cursor
# parked in the bottom-left corner for every one.
park() { move_by -600 600; }
# Pixels that differ clearly between two shots, below the panel.
changed() {
  local crop="${SCREEN_W}x$((SCREEN_H - 120))+0+120"
  /usr/bin/convert "$1" "$2" -crop "$crop" +repage -compose difference -composite \
    -colorspace gray -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}
# Waits for the title to go and the parked playfield to stand still; EMPTY is
# then the path of a shot of it, named after PREFIX.
wait_empty_playfield() {
  local prefix=$1
  wait_title_gone
  park
  still() {
    local a b
    a=$(screenshot "$prefix-still-a"); b=$(screenshot "$prefix-still-b")
    [ "$(changed "$a" "$b")" -eq 0 ]
  }
  wait_until 30 "a still playfield" still
  EMPTY=$(screenshot "$prefix-empty")
}
# Left-clicks the panel item DX counts right of the left edge: up to the top
# edge (clamped) first.
pick_item() { move_by 0 -300; move_by "$1" 0; click 1; }
# From the panel down by DX, DY counts, then a slow stroke to the left with
# the left button held; the cursor is parked after it.
paint_stroke() {
  move_by "$1" "$2"
  press 1
  for _ in $(seq 40); do xdotool mousemove_relative -- -4 0; sleep 0.05; done
  release 1
  park
}
