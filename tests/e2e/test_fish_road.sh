#!/usr/bin/env bash
# The fish road in the real window: pick the fish tool on the panel, paint
# fish into the playfield, then hold the right button until the fish have come
# to the pointer and burst.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

wait_empty_playfield fish
empty=$EMPTY

# Item 10 is centred at x 693: the top edge (clamped), then right from 0.
pick_item 346
# Down into the playfield and a slow stroke to the left with the left button.
paint_stroke -100 125
fish=0
painted() {
  fish=$(changed "$empty" "$(screenshot fish-painted)")
  [ "$fish" -gt 3000 ]
}
wait_until 30 "fish to be seen after painting" painted
echo "pixels changed by the painted fish: $fish"

# Back to the middle of the stroke, (333, 200); held, the right button calls
# the fish (one chance in 40 a tick each) and bursts every fish that reaches
# the pointer.
# The check is made with the pointer parked, so hold, let go and look, and
# hold again while fish are left, for five minutes at most (on a loaded
# machine the world runs slower than the clock).
left=$fish
end=$(( $(date +%s) + 300 ))
while :; do
  move_by 166 -100
  press 3
  sleep 5
  release 3
  park
  # The bursts' particles fade in about 100 ticks; give them the time.
  for _ in 1 2 3 4; do
    left=$(changed "$empty" "$(screenshot fish-after)")
    [ "$left" -lt $((fish / 3)) ] && break 2
    sleep 1
  done
  [ "$(date +%s)" -lt "$end" ] || fail "the fish did not come and burst ($left pixels left)"
done
echo "pixels still changed after holding the right button: $left"

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
