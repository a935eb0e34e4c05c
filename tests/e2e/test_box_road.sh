#!/usr/bin/env bash
# The box road in the real window: pick the leaf-tile tool on the panel, paint
# tiles into the playfield, then sweep the held right button over them until
# they have popped and shrunk away.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

wait_empty_playfield box
empty=$EMPTY

# Item 7 is centred at x 495: the top edge (clamped), then right from 0.
pick_item 248
# Down into the playfield, (296, 200), and a slow stroke to the left.
paint_stroke -100 125
tiles=0
painted() {
  tiles=$(changed "$empty" "$(screenshot box-painted)")
  [ "$tiles" -gt 3000 ]
}
wait_until 30 "leaf tiles to be seen after painting" painted
echo "pixels changed by the painted tiles: $tiles"

# The tiles have come to rest within some 25 units of the stroke (y 200),
# and each is at least 40 units wide and high: hold the right button and
# sweep 400 units right along y 190, back along y 200 and right again along
# y 210, in steps of 20 units; then let go and look once the bursts have
# shrunk and faded.
left=$tiles
end=$(( $(date +%s) + 90 ))
while :; do
  move_by 0 -95  # from the corner (0, 0) up to (0, 190)
  press 3
  for step in 10 -10 10; do
    for _ in $(seq 20); do xdotool mousemove_relative -- "$step" 0; sleep 0.03; done
    move_by 0 -5
  done
  release 3
  park
  for _ in 1 2 3 4; do
    left=$(changed "$empty" "$(screenshot box-after)")
    [ "$left" -lt $((tiles / 10)) ] && break 2
    sleep 1
  done
  [ "$(date +%s)" -lt "$end" ] || fail "the tiles did not pop and shrink away ($left pixels left)"
done
echo "pixels still changed after the sweep: $left"

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
