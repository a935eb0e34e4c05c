#!/usr/bin/env bash
# The program opens one borderless window over the whole screen, and Alt+F4
# or SIGTERM ends it with exit code 0 at once.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

geometry=$(xdotool search --name '^Migotek$' getwindowgeometry)
echo "$geometry"
echo "$geometry" | grep -q "Position: 0,0" || fail "window not at the screen's corner"
echo "$geometry" | grep -q "Geometry: ${SCREEN_W}x${SCREEN_H}" || fail "window does not cover the screen"

shot=$(screenshot window)
# The whole screen is the program's: the background gradient runs from
# (0.5, 0.7, 0.4) at the top to (0.3, 0.4, 0.2) at the bottom, blue times 0.9.
# Sampled right of the title and below the panel: 120 px from the top is
# 5/6 of the way up, where it reads (0.467, 0.65, 0.367 * 0.9).
upper=$(pixel "$shot" 1200 120)
bottom=$(pixel "$shot" 1200 $((SCREEN_H - 2)))
echo "upper: $upper  bottom: $bottom"
near "$upper" "119 166 84" 8 || fail "upper playfield is $upper"
near "$bottom" "77 102 46" 8 || fail "bottom of the playfield is $bottom"

key alt+F4
wait_exit 2
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# SIGTERM ends it the same way.
start_app
kill -TERM "$APP_PID"
wait_exit 2
[ "$EXIT_CODE" = 0 ] || fail "SIGTERM gave exit code $EXIT_CODE"
echo "ok"
