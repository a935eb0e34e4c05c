#!/usr/bin/env bash
# In the real window: the title shows and then goes; the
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
start_app  # returns once the title is drawn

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

# Right of the title, just under the band (world y 365): the top colour
# (0.1, 0.4, 0.7), blue times 0.9, shaded toward the darker bottom colour by
# 85 / 450 of at most 0.3 per channel.
chosen() { within "$(probe "$(sx 780)" "$(sy 365)")" "26 102 161" 16 3; }
wait_until 30 "the background in the chosen preset" chosen
shot=$(screenshot colour-chosen)
echo "background after the choice: $(pixel "$shot" "$(sx 780)" "$(sy 365)")"

# The title goes after its 500 ticks, and the chosen colour stays.
wait_title_gone
chosen || fail "the background lost its colour"
screenshot title-gone

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
