#!/usr/bin/env bash
# XTest's absolute moves just off the screen (a remote desktop's or a
# virtual machine's pointer leaving the window's edge): the X server stops
# the pointer at the screen's edge, and so does the toy's cursor; none is
# taken for a mouse's long motion. A mouse moved after each goes on from
# the edge, 2 world units a count.
source "$(dirname "$0")/lib.sh"

SCREEN_W=1280 SCREEN_H=720
start_xvfb
# Locked, the panel stays up also at the top edge, where one of the moves goes.
MIGOTEK_PANEL_LOCKED=1 start_app
wait_empty_playfield off-screen

# Each line: where XTest sends the pointer; the mouse's motion after it,
# away from the edges (one axis at a time), in counts; where the cursor's
# tip then is: the edge's pixel, 40 world units (64 pixels) off it.
x_edge=$(( SCREEN_W - 1 )) y_edge=$(( SCREEN_H - 1 ))
moves=(
  "-1 500 20 0 64 500"
  "0 -1 20 20 64 64"
  "$SCREEN_W 500 -20 0 $(( x_edge - 64 )) 500"
  "2000 600 -20 -20 $(( x_edge - 64 )) $(( 600 - 64 ))"
  "640 5000 20 -20 $(( 640 + 64 )) $(( y_edge - 64 ))"
)
for move in "${moves[@]}"; do
  set -- $move
  xtest_move "$1" "$2"
  [ "$3" = 0 ] || move_rel "$3" 0
  [ "$4" = 0 ] || move_rel 0 "$4"
  expect_cursor "$5" "$6" "XTest's move to $1,$2, then the mouse by $3,$4"
  echo "to $1,$2 and by $3,$4: the tip at $SEEN"
done

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
