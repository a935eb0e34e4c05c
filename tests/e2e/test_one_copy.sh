#!/usr/bin/env bash
# One copy per user and display: a second start while the toy runs brings no
# second window and ends at once with exit code 0 and a line on standard
# error; the lock dies with the process (even with SIGKILL), so the next
# start works; another display gets its own copy.
source "$(dirname "$0")/lib.sh"
SECOND_PID=
OTHER_XVFB=
trap '[ -n "$SECOND_PID" ] && kill "$SECOND_PID" 2>/dev/null; [ -n "$OTHER_XVFB" ] && kill "$OTHER_XVFB" 2>/dev/null; cleanup' EXIT
# The lock lives in the runtime folder, this test's own (lib.sh).
start_xvfb
start_app
first=$APP_PID

windows() { xdotool search --name '^Migotek$' | wc -l; }
for i in 1 2 3; do
  "$MIGOTEK_BIN" >"$E2E_OUT/second-$i.out" 2>"$E2E_OUT/second-$i.err" &
  APP_PID=$!
  wait_exit 10
  [ "$EXIT_CODE" = 0 ] || fail "second copy $i: exit code $EXIT_CODE"
  grep -q "already running on display $DISPLAY" "$E2E_OUT/second-$i.err" ||
    fail "second copy $i said: $(cat "$E2E_OUT/second-$i.err")"
done
echo "second copy: $(cat "$E2E_OUT/second-1.err")"
[ "$(windows)" = 1 ] || fail "$(windows) windows after the second starts"
kill -0 "$first" || fail "the first copy ended"

# Without XDG_RUNTIME_DIR the lock is in a private folder under /tmp: a
# different place, so that copy runs; a second one there ends as above.
APP_PID=$first
kill -KILL "$first"
wait_exit 5
start_app
APP_PID_KEEP=$APP_PID
env -u XDG_RUNTIME_DIR "$MIGOTEK_BIN" >"$E2E_OUT/fallback.out" 2>"$E2E_OUT/fallback.err" &
SECOND_PID=$!
wait_until 60 "the fallback copy's window" bash -c '[ "$(xdotool search --name "^Migotek$" | wc -l)" = 2 ]'
APP_PID=
env -u XDG_RUNTIME_DIR "$MIGOTEK_BIN" >"$E2E_OUT/fallback-2.out" 2>"$E2E_OUT/fallback-2.err" &
APP_PID=$!
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "second fallback copy: exit code $EXIT_CODE"
grep -q "already running" "$E2E_OUT/fallback-2.err" || fail "second fallback copy: $(cat "$E2E_OUT/fallback-2.err")"
kill -TERM "$SECOND_PID"; wait "$SECOND_PID" || true; SECOND_PID=

# Another display: its own copy.
APP_PID=$APP_PID_KEEP
main_display=$DISPLAY main_xvfb=$XVFB_PID
start_xvfb
OTHER_XVFB=$XVFB_PID XVFB_PID=$main_xvfb
"$MIGOTEK_BIN" >"$E2E_OUT/other.out" 2>"$E2E_OUT/other.err" &
SECOND_PID=$!
wait_until 60 "a copy on the other display" xdotool search --name '^Migotek$'
kill -0 "$APP_PID" || fail "the first display's copy ended"
echo "ok"
