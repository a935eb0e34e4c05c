#!/usr/bin/env bash
# In the real window: a click as short as xdotool can send, press and release
# back to back, is never lost.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/quick_click.sh"

start_xvfb
start_app
wait_title_gone
quick_clicks_flip_the_fish_switch quick

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
