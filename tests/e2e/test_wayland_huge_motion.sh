#!/usr/bin/env bash
# Relative motion as large as a pointer can send on sway (wlroots' virtual
# pointer; 8,388,607 units a frame is the most its fixed point holds), 300
# frames at once, summing past 32 bits: absolute pointing then
# still puts the cursor where it points, the world's pointer and the toy's
# own idea of its place being at the same edge.
source "$(dirname "$0")/wayland.sh"

start_sway
start_seat
start_pointer
start_app
wait_empty_playfield huge

# Each line: the frames' motion, then the absolute point the cursor is sent
# to, which it must reach. (Many more frames at once, sent faster than a
# busy toy reads them, can fill its connection: sway then drops it.)
max=8388607 min=-8388608 frames=300
rounds=(
  "$max 0 $(( SCREEN_W / 2 )) $(( SCREEN_H * 55 / 100 ))"
  "0 $max $(( SCREEN_W / 4 )) $(( SCREEN_H * 40 / 100 ))"
  "$min $min $(( SCREEN_W * 3 / 4 )) $(( SCREEN_H * 70 / 100 ))"
  "$max $min $(( SCREEN_W / 3 )) $(( SCREEN_H / 2 ))"
)
for round in "${rounds[@]}"; do
  set -- $round
  point motions "$frames" "$1" "$2"
  point abs "$3" "$4"
  expect_cursor "$3" "$4" "motion_absolute to $3,$4 after $frames frames of $1,$2"
  echo "after $frames frames of $1,$2: the tip at $SEEN"
done

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
