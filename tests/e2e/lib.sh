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
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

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


# Starts the program (optionally another binary: start_app PATH) and waits
# for its window and for its first frame with the pictures loaded: the title.
start_app() {
  local bin=${1:-$MIGOTEK_BIN}
  "$bin" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
  APP_PID=$!
  wait_until 60 "the window" xdotool search --name '^Migotek$'
  wait_until 60 "the title drawn" title_shown
}

# Relative mouse motion in mouse counts; the program moves its own pointer
# by 2 world units a count.
move_rel() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.15; }
# XTest's own absolute motion to X Y of the screen, as a remote desktop's
# server sends it (xdotool's mousemove warps the pointer instead).
xtest_move() {
  python3 - "$1" "$2" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[1]), int(sys.argv[2]), 0)
x11.XSync(display, 0)
PY
}


# "R G B" of one pixel of a PNG, x from the left, y from the top.
pixel() {
  /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)] %[fx:int(255*p{'"$2,$3"'}.g)] %[fx:int(255*p{'"$2,$3"'}.b)]' info:
}


