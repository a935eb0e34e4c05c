#!/usr/bin/env bash
# In the real window: the title shows and is gone after its 500 ticks; the
# pointer, moved by relative motion only, opens the background-colour item and
# picks a preset colour, which the background then shows.
source "$(dirname "$0")/lib.sh"

# Channel-wise: each of "R G B" no more than HI above and LO below "R G B".
within() {
  local got=($1) want=($2) lo=$3 hi=$4 i
  for i in 0 1 2; do
    [ "${got[i]}" -ge $(( want[i] - lo )) ] && [ "${got[i]}" -le $(( want[i] + hi )) ] || return 1
  done
}

start_xvfb
start_app
started=$(date +%s.%N)

# Under the title's star (world (400, 150)), and at the same height right of
# it: the background is a vertical gradient, so only the star can part them.
star_x=$(sx 400); star_y=$(sy 150); side_x=$(sx 780)
shot=$(screenshot title)
under_star=$(pixel "$shot" "$star_x" "$star_y"); beside=$(pixel "$shot" "$side_x" "$star_y")
echo "title: star $under_star, beside $beside"
near "$under_star" "$beside" 6 && fail "no title star over the playfield at start"

# The program's pointer starts at the world's bottom-left corner. Up against
# the top edge (clamped), then to the right edge (clamped) and back 10 counts:
# x 780 is item 11, the background colour.
move_by 0 -300
move_by 500 0
move_by -10 0
click 1
shot=$(screenshot colour-row)
# Down 35 counts to y 380, the option row; left to x 232: option 3, preset 3.
move_by -274 35
click 1
sleep 0.3
shot=$(screenshot colour-chosen)

# Right of the title, just under the band (world y 365): the top colour
# (0.1, 0.4, 0.7), blue times 0.9, shaded toward the darker bottom colour by
# 85 / 450 of at most 0.3 per channel.
top=$(pixel "$shot" "$side_x" "$(sy 365)")
echo "background after the choice: $top"
within "$top" "26 102 161" 16 3 || fail "background is $top, not the chosen preset"

# 500 ticks are 8.33 s; the window appeared half a second before `started`.
while [ "$(echo "$(date +%s.%N) - $started < 9.5" | bc)" = 1 ]; do sleep 0.2; done
shot=$(screenshot title-gone)
under_star=$(pixel "$shot" "$star_x" "$star_y"); beside=$(pixel "$shot" "$side_x" "$star_y")
echo "after the title: $under_star, beside $beside"
near "$under_star" "$beside" 3 || fail "title still shown after 500 ticks"

key alt+F4
wait_exit 2
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
