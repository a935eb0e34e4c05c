#!/usr/bin/env bash
# On a Wayland desktop (sway here) with both DISPLAY and WAYLAND_DISPLAY set,
# as GNOME sets them, the toy is a native Wayland client: full screen under
# the desktop entry's app id, drawing the playfield, keeping the screen awake.
# A Wayland display it cannot reach gives the message an X display gives; a
# second copy on the same Wayland display brings nothing up; Alt+F4 ends it
# with 0; and when the compositor goes away, so does the toy, saying why.
source "$(dirname "$0")/wayland.sh"

# Nobody serves this name: the message names it, and the toy ends with 1.
app_runtime
env -u DISPLAY WAYLAND_DISPLAY=migotek-nowhere "$MIGOTEK_BIN" >"$E2E_OUT/nowhere.out" 2>"$E2E_OUT/nowhere.err" &
APP_PID=$!
wait_exit 10
[ "$EXIT_CODE" = 1 ] || fail "with an unserved Wayland display: exit code $EXIT_CODE"
grep -q "Cannot open display migotek-nowhere" "$E2E_OUT/nowhere.err" ||
  fail "unserved Wayland display: $(cat "$E2E_OUT/nowhere.err")"

start_xvfb
start_sway
start_seat
start_app
view_is 'v["fullscreen_mode"] == 1' || fail "not full screen: $(sway_view)"
view_is 'v["rect"]["width"] == '"$SCREEN_W"' and v["rect"]["height"] == '"$SCREEN_H" ||
  fail "does not cover the output: $(sway_view)"
view_is 'v["inhibit_idle"]' || fail "the screen may blank: $(sway_view)"
view_is 'v["focused"]' || fail "not in front: $(sway_view)"
! xdotool search --name '^Migotek$' >/dev/null 2>&1 || fail "a window on the X display too"
echo "view: $(sway_view | cut -c1-300)"

# The playfield as on X11: the background gradient, right of the title.
shot=$(screenshot window)
upper=$(pixel "$shot" 1200 120)
bottom=$(pixel "$shot" 1200 $((SCREEN_H - 2)))
echo "upper: $upper  bottom: $bottom"
near "$upper" "119 166 84" 8 || fail "upper playfield is $upper"
near "$bottom" "77 102 46" 8 || fail "bottom of the playfield is $bottom"

# A second copy for the same Wayland display ends at once, with 0.
first=$APP_PID
"$MIGOTEK_BIN" >"$E2E_OUT/second.out" 2>"$E2E_OUT/second.err" &
APP_PID=$!
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "second copy: exit code $EXIT_CODE"
grep -q "already running on display $WAYLAND_DISPLAY" "$E2E_OUT/second.err" ||
  fail "second copy said: $(cat "$E2E_OUT/second.err")"
[ "$(views)" = 1 ] || fail "$(views) views after the second start"
APP_PID=$first

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# The compositor goes away under the running toy.
start_app
kill "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
SWAY_PID=
wait_exit 3
[ "$EXIT_CODE" != timeout ] || fail "still running 3 s after its compositor went away"
grep -q "lost the connection to display $WAYLAND_DISPLAY" "$E2E_OUT/app.err" ||
  fail "ended without a word after losing its display: $(tail -n3 "$E2E_OUT/app.err")"
echo "compositor gone: exit $EXIT_CODE, $(grep 'lost the connection' "$E2E_OUT/app.err")"
echo "ok"
