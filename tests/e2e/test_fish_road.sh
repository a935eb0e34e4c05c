#!/usr/bin/env bash
# The fish road in the real window: pick the fish tool on the panel, paint
# fish into the playfield, then hold the right button until the fish have come
# to the pointer and burst.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

# Everything is compared below the panel, with the program's cursor parked in
# the bottom-left corner for every shot.
park() { move_by -600 600; }
changed() {  # pixels that differ clearly between two shots, below the panel
  local crop="${SCREEN_W}x$((SCREEN_H - 120))+0+120"
  /usr/bin/convert "$1" "$2" -crop "$crop" +repage -compose difference -composite \
    -colorspace gray -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}

sleep 8.8  # the title's 500 ticks
park
sleep 1
empty=$(screenshot fish-empty)

# Item 10 is centred at x 693: the top edge (clamped), then right from 0.
move_by 0 -300
move_by 346 0
click 1
# Down into the playfield and a slow stroke to the left with the left button.
move_by -100 125
press 1
for _ in $(seq 40); do xdotool mousemove_relative -- -4 0; sleep 0.05; done
release 1
park
sleep 0.3
painted=$(screenshot fish-painted)
fish=$(changed "$empty" "$painted")
echo "pixels changed by the painted fish: $fish"
[ "$fish" -gt 3000 ] || fail "no fish to be seen after painting"

# Back to the middle of the stroke, (333, 200); held, the right button calls
# the fish (one chance in 40 a tick each) and bursts every fish that reaches
# the pointer.
move_by 166 -100
press 3
sleep 12
release 3
park
sleep 3  # the bursts' particles fade in about 100 ticks
after=$(screenshot fish-after)
left=$(changed "$empty" "$after")
echo "pixels still changed after holding the right button: $left"
[ "$left" -lt $((fish / 3)) ] || fail "the fish did not come and burst"

key alt+F4
wait_exit 2
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
