# Shared helpers for the Windows end-to-end tests: the cross-built program as
# it is handed out (installer, zip), run by Wine in an X server of the test's
# own (Xvfb), driven by real input events (xdotool), seen by screenshots.
# Source it from a test script; CTest sets MIGOTEK_BUILD_DIR (the Windows
# build folder), MIGOTEK_SOURCE_DIR and E2E_OUT.
set -euo pipefail
# Tests that read the program's words run it in English, whatever the
# machine's locale; a test of another language sets LANG for that run.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

BUILD=${MIGOTEK_BUILD_DIR:?the Windows build folder}
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || { echo "FAIL: no version in $BUILD/CMakeCache.txt" >&2; exit 1; }
INSTALLER=$BUILD/Migotek-Setup-$VERSION.exe
ZIP=$BUILD/Migotek-$VERSION-windows.zip

# Every test has a folder of its own, and in it its own Wine prefix: tests
# may run side by side, and none sees another's installation.
E2E_OUT="${E2E_OUT:-/tmp/migotek-e2e-windows}/$(basename "$0" .sh)"
# A run killed before its cleanup leaves its server and X server up for good.
[ ! -d "$E2E_OUT/prefix" ] || WINEPREFIX="$E2E_OUT/prefix" wineserver -k 2>/dev/null || true
if old_xvfb=$(cat "$E2E_OUT/xvfb.pid" 2>/dev/null) && [ "$(ps -o comm= -p "$old_xvfb" 2>/dev/null)" = Xvfb ]; then
  kill "$old_xvfb" 2>/dev/null || true
fi
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"
export WINEPREFIX="$E2E_OUT/prefix" WINEDEBUG=-all
# No Mono or Gecko installer prompts; no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LIBGL_ALWAYS_SOFTWARE=1
# The tests look at pixels: the playfield stays at the window's resolution
# however slowly the busy machine draws.
export MIGOTEK_FULL_RESOLUTION=1
SCREEN_W=1280
SCREEN_H=720
XVFB_PID=
APP_PID=
WINESERVER_UP=

# The screen as it was at a failure is kept as failure.png.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -z "${DISPLAY:-}" ] || xwd -root -silent 2>/dev/null | /usr/bin/convert xwd:- "png:$E2E_OUT/failure.png" 2>/dev/null || true
  exit 1
}
# Collects the exit code of a program found ended, for a failure's message:
# ENDED_WITH. Not in a subshell, as wait_exit.
ENDED_WITH=
collect_end() { local code=0; wait "$APP_PID" || code=$?; APP_PID=; ENDED_WITH="exit code $code"; }

# A Windows path for a path of this machine (Wine's drive Z: is /).
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# The samples go to a file in the test's folder.
export SDL_AUDIODRIVER=disk
SDL_DISKAUDIOFILE=$(winpath "$E2E_OUT/audio.raw")
export SDL_DISKAUDIOFILE

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  # Every process of this prefix, and the server kept up for the test.
  [ -n "$WINESERVER_UP" ] && wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  # The prefix is some 700 MB; the screenshots and logs stay.
  [ -n "${KEEP_PREFIX:-}" ] || rm -rf "$WINEPREFIX"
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
  echo "$XVFB_PID" >"$E2E_OUT/xvfb.pid"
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
      collect_end
      fail "the program ended while waiting: $what: $ENDED_WITH: $(cat "$E2E_OUT/app.err")"
    fi
    sleep 0.1
  done
}

# Wine's own failures, not the program's: its client loses the server's
# connection, or a process hangs at exit.
wine_flake() { grep -q 'wine client error' "$1" 2>/dev/null; }

# Runs a Wine command to its end with its output in $E2E_OUT/NAME.out and
# .err and sets RC to its exit code: run_wine NAME SECONDS COMMAND...
# A Wine flake gets one more try.
RC=
run_wine() {
  local name=$1 limit=$2 attempt
  shift 2
  for attempt in 1 2; do
    RC=0
    timeout -k 5 "$limit" "$@" >"$E2E_OUT/$name.out" 2>"$E2E_OUT/$name.err" || RC=$?
    if [ "$RC" = 124 ] || [ "$RC" = 137 ]; then
      [ "$attempt" = 1 ] || fail "$name: no end within ${limit}s, twice"
    elif wine_flake "$E2E_OUT/$name.err"; then
      [ "$attempt" = 1 ] || fail "$name: Wine failed twice: $(cat "$E2E_OUT/$name.err")"
    else
      return 0
    fi
    echo "$name: Wine's flake ($(tail -n1 "$E2E_OUT/$name.err")); once more" >&2
  done
}

# A fresh prefix with a server that stays up for the whole test: each start
# of a program then takes a tenth of a second, not one.
make_prefix() {
  mkdir -p "$WINEPREFIX"
  wineserver -p >"$E2E_OUT/wineserver.log" 2>&1
  WINESERVER_UP=1
  run_wine wineboot 300 wineboot -i
  [ "$RC" = 0 ] || fail "wineboot: exit code $RC: $(cat "$E2E_OUT/wineboot.err")"
  [ -d "$WINEPREFIX/drive_c/windows" ] || fail "no prefix made: $(cat "$E2E_OUT/wineboot.err")"
}
# The prefix's C: drive, and its Program Files.
drive_c() { echo "$WINEPREFIX/drive_c"; }
PROGRAM_FILES_WIN='C:\Program Files'

# "R G B" of screen pixels, one line per X Y pair: from $XPROBE when given,
# which reads the X server directly, else from a screenshot.
probe() {
  if [ -n "${XPROBE:-}" ]; then "$XPROBE" "$@"; return; fi
  local fmt=
  while [ $# -ge 2 ]; do
    fmt+="%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]\n"
    shift 2
  done
  xwd -root -silent | /usr/bin/convert xwd:- -format "$fmt" info:
}




# The program's windows on the screen (Wine names the X window as SDL does).
windows() { xdotool search --name '^Migotek$' 2>/dev/null | wc -l; }

# Starts the program with Wine (start_app COMMAND...: the path of migotek.exe,
# a Windows or a local one, and its arguments) and waits for its window and
# its first frame with the pictures loaded: the title. A start that Wine
# itself fails gets one more try.
start_app() {
  local attempt
  for attempt in 1 2; do
    wine "$@" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
    APP_PID=$!
    local end=$(( $(date +%s) + 60 ))
    while [ "$(date +%s)" -lt "$end" ] && [ "$(windows)" = 0 ] && kill -0 "$APP_PID" 2>/dev/null; do
      sleep 0.1
    done
    if [ "$(windows)" != 0 ]; then
      wait_until 60 "the title drawn" title_shown
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null && fail "no window within 60s"
    collect_end
    wine_flake "$E2E_OUT/app.err" && [ "$attempt" = 1 ] ||
      fail "the program ended without a window: $ENDED_WITH: $(cat "$E2E_OUT/app.err")"
    echo "start: Wine's flake; once more" >&2
  done
}


# Alt held a moment before F4, as a hand does: on a busy machine Wine loses an
# F4 that follows the Alt within the same instant, early in a program's run.
alt_f4() { xdotool keydown alt; sleep 0.2; xdotool key F4; xdotool keyup alt; }
# Ends the program with Alt+F4 and sets EXIT_CODE as wait_exit does; one
# started by another (no APP_PID) is waited for until its window is gone,
# EXIT_CODE then "closed". Under a heavy load Wine still drops the chord now
# and then in a program's first seconds, however it is pressed: it is
# pressed again, twice at most, and told on standard error.
end_with_alt_f4() {
  local try i
  for try in 1 2 3; do
    alt_f4
    if [ -n "$APP_PID" ]; then
      wait_exit 5
    else
      EXIT_CODE=timeout
      for i in $(seq 50); do
        [ "$(windows)" = 0 ] && { EXIT_CODE=closed; break; }
        sleep 0.1
      done
    fi
    [ "$EXIT_CODE" = timeout ] || return 0
    echo "Alt+F4 not taken (try $try)" >&2
  done
}




# The title's lines as a mask: pixels in the lines' colours white, the rest
# (playfield, star, the panel above, the cursor below) black.
title_mask() {
  local top=$(( 90 * SCREEN_W / 800 )) height=$(( 250 * SCREEN_W / 800 ))
  /usr/bin/convert "$1" -alpha off -crop "${SCREEN_W}x${height}+0+${top}" +repage -fuzz 12% \
    -fill white -opaque 'rgb(178,204,255)' -opaque 'rgb(255,178,127)' -opaque 'rgb(255,25,25)' \
    -fill black +opaque white "$2"
}
# White pixels of a mask; pixels two masks disagree on.
lit() { /usr/bin/convert "$1" -format '%[fx:int(mean*w*h)]' info:; }
differ() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }
