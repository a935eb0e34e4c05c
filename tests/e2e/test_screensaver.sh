#!/usr/bin/env bash
# The screen saver never comes on while the toy runs, even when the user's
# environment asks SDL to allow it; without the toy it comes on within a
# second or two of idleness, so the check can fail.
source "$(dirname "$0")/lib.sh"
start_xvfb

# The idle timer counts from the last input: this one starts it afresh.
xdotool mousemove 1 1
"$XSAVER" 10 >"$E2E_OUT/baseline.txt" && fail "the screen never blanked without the toy"
echo "without the toy: $(tail -n1 "$E2E_OUT/baseline.txt")"
xdotool mousemove 2 2

for allow in "" 1; do
  if [ -n "$allow" ]; then export SDL_VIDEO_ALLOW_SCREENSAVER=1; fi
  start_app
  "$XSAVER" 5 >"$E2E_OUT/toy$allow.txt" || fail "blanked with the toy running (allow=$allow): $(tail -n1 "$E2E_OUT/toy$allow.txt")"
  echo "with the toy (allow=$allow): $(tail -n1 "$E2E_OUT/toy$allow.txt")"
  kill -TERM "$APP_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "SIGTERM gave exit code $EXIT_CODE"
done
echo "ok"
