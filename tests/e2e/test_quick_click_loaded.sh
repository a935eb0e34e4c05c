#!/usr/bin/env bash
# The same in a played-in 1080p window on the software renderer, where
# frames come slowly and several ticks run for each: a quick click still
# lands in a tick of its own.
SCREEN_W=1920 SCREEN_H=1080
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/quick_click.sh"

start_xvfb
start_app
wait_title_gone
# The leaf tile tool (item 7, x 494) and four strokes of big textured tiles,
# which come to rest below the panel and stay to be drawn every frame.
park
pick_item 247
for _ in 1 2 3 4; do
  paint_stroke 150 80
  move_by 0 -300
  move_by 247 0
done
quick_clicks_flip_the_fish_switch loaded

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
