#!/usr/bin/env bash
# The program always has a real window or says why not: with no display it
# ends at once with a message; a display that refuses its first connections
# is tried again; a busy X server never leaves it running invisibly; SIGTERM
# ends it at once, start-up included; and when the X server goes away under
# it, it ends too.
source "$(dirname "$0")/lib.sh"
tools=$(dirname "$0")/tools
HELPER_PIDS=()
fake=
cleanup_display() {
  local p
  for p in "${HELPER_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$fake" ] && rm -f "/tmp/.X$fake-lock" "/tmp/.X11-unix/X$fake" 2>/dev/null
  cleanup
}
trap cleanup_display EXIT

# Runs the program in the background with its output in NAME.out/.err.
launch() {
  local name=$1
  shift
  env "$@" "$MIGOTEK_BIN" >"$E2E_OUT/$name.out" 2>"$E2E_OUT/$name.err" &
  APP_PID=$!
}

# Where no display can be reached there is nowhere to show a box: standard
# error holds the program's own lines and nothing else (no complaint of a
# box's helper, such as zenity's, which mutter brings along).
only_own_lines() {
  local stray
  stray=$(grep -v '^migotek: ' "$E2E_OUT/$1.err" || true)
  [ -z "$stray" ] || fail "$1: lines not the program's own on standard error: $stray"
}

# 1. No display at all: a message on standard error, exit code 1, at once.
launch no-display -u DISPLAY -u WAYLAND_DISPLAY
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "with no display: exit code $EXIT_CODE"
grep -q "Cannot open display" "$E2E_OUT/no-display.err" || fail "with no display: $(cat "$E2E_OUT/no-display.err")"
only_own_lines no-display
echo "no display: $(tail -n1 "$E2E_OUT/no-display.err")"

# A display nobody serves, X11's or Wayland's: the message names it.
launch nobody -u WAYLAND_DISPLAY DISPLAY=:999999
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "with an unserved display: exit code $EXIT_CODE"
grep -q "Cannot open display :999999" "$E2E_OUT/nobody.err" || fail "unserved display: $(cat "$E2E_OUT/nobody.err")"
only_own_lines nobody
launch nobody-wayland -u DISPLAY WAYLAND_DISPLAY=migotek-nobody-$$
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "with an unserved Wayland display: exit code $EXIT_CODE"
grep -q "Cannot open display migotek-nobody-$$" "$E2E_OUT/nobody-wayland.err" ||
  fail "unserved Wayland display: $(cat "$E2E_OUT/nobody-wayland.err")"
only_own_lines nobody-wayland

start_xvfb
real=${DISPLAY#:}

# 2. A display that refuses the first connections, then serves.
for n in $(seq $((900 + $$ % 50)) 999); do
  # Claimed the way X servers claim a display, so no Xvfb starting beside
  # this test takes it.
  if (set -C; printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; then
    # A link left behind points nowhere, so look at the name itself too.
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -L "/tmp/.X11-unix/X$n" ]; then rm -f "/tmp/.X$n-lock"; continue; fi
    fake=$n; break
  fi
done
[ -n "$fake" ] || fail "no free display number"
mkdir -p /tmp/.X11-unix
coproc REFUSER { python3 "$tools/refusing_display.py" "$fake" "$real" 3 "$E2E_OUT/refused"; }
HELPER_PIDS+=("$REFUSER_PID")
read -r -t 30 ready <&"${REFUSER[0]}" || fail "the refusing display did not start"
launch refused DISPLAY=":$fake"
wait_until 60 "a window after refused connections" xdotool search --name '^Migotek$'
wait_until 60 "the title after refused connections" title_shown
echo "refused connections before the window: $(cat "$E2E_OUT/refused")"
kill -TERM "$APP_PID"
wait_exit 3
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM gave exit code $EXIT_CODE"

# 3. SIGTERM during start-up, before the pictures are in: still at once.
launch early
wait_until 60 "the window" xdotool search --name '^Migotek$'
kill -TERM "$APP_PID"
wait_exit 3
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM during start-up gave $EXIT_CODE"

# 4. A busy X server: every launch shows its window or ends with the message,
# never runs without one.
python3 "$tools/busy_x.py" "$real" 8 &
HELPER_PIDS+=($!)
for i in $(seq "${BUSY_LAUNCHES:-5}"); do
  launch "busy-$i"
  seen=
  end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    if xdotool search --name '^Migotek$' >/dev/null 2>&1; then seen=window; break; fi
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      grep -q "Cannot open display" "$E2E_OUT/busy-$i.err" || fail "launch $i ended: $(cat "$E2E_OUT/busy-$i.err")"
      seen=message; break
    fi
    sleep 0.1
  done
  [ -n "$seen" ] || fail "launch $i: neither a window nor a message in 60 s"
  echo "busy launch $i: $seen"
  if [ "$seen" = window ]; then
    kill -TERM "$APP_PID"
    wait_exit 3
    [ "$EXIT_CODE" = 0 ] || fail "launch $i: SIGTERM gave $EXIT_CODE"
  else
    wait_exit 3
  fi
  wait_until 30 "launch $i's window gone" bash -c "! xdotool search --name '^Migotek$' >/dev/null 2>&1"
done
kill "${HELPER_PIDS[-1]}"

# 5. The X server goes away under the running program: it ends, and says so.
launch lost
wait_until 60 "the window" xdotool search --name '^Migotek$'
wait_until 60 "the title" title_shown
kill "$XVFB_PID"
XVFB_PID=
wait_exit 3
[ "$EXIT_CODE" != timeout ] || fail "still running 3 s after its display went away"
[ -s "$E2E_OUT/lost.err" ] || fail "ended without a word after losing its display"
echo "display lost: exit $EXIT_CODE, $(tail -n1 "$E2E_OUT/lost.err")"
echo "ok"
