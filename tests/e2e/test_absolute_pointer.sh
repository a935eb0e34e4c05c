#!/usr/bin/env bash
# Absolute pointers on X11 (a remote desktop's, a virtual machine's
# tablet, a test's: `xdotool mousemove X Y`, which warps the pointer, and
# XTest's absolute motion) put the toy's cursor where they point, on screens
# of two sizes, with the field at full resolution and at the scale the toy
# picks itself; a mouse's relative moves still go 2 units a count, also on
# from where an absolute move left the cursor; a press held at an absolute
# point paints there.
source "$(dirname "$0")/lib.sh"

# Leaf tiles (the eighth item) painted by a press held at an absolute
# point, the cursor then taken to the corner: they lie around the point
# (within some 100 units of it, as the heap of them comes to rest) and nowhere else.
paint_at() {
  local x=$1 y=$2 r=$(( 100 * SCREEN_W / 800 )) around all shot
  park
  pick_item 248
  xdotool mousemove "$x" "$y"
  expect_cursor "$x" "$y" "where the press is held"
  xdotool mousedown 1
  painted() { [ "$(changed_near "$(screenshot painting)" "$x" "$y" "$r")" -gt 1500 ]; }
  wait_until 30 "leaf tiles painted at $x,$y" painted
  xdotool mouseup 1
  park
  settled() {
    local a b
    a=$(screenshot settled-a); b=$(screenshot settled-b)
    [ "$(changed "$a" "$b")" -eq 0 ]
  }
  wait_until 30 "the painted tiles at rest" settled
  shot=$(screenshot painted)
  around=$(changed_near "$shot" "$x" "$y" "$r")
  all=$(changed "$EMPTY" "$shot")
  echo "pixels changed around $x,$y: $around of $all"
  [ "$around" -gt 1500 ] && [ $(( all - around )) -lt $(( around / 10 )) ] ||
    fail "the tiles are not where the press was held: $around of $all changed pixels around $x,$y"
}

one_screen() {
  SCREEN_W=$1 SCREEN_H=$2
  local paint=${4:-}
  export MIGOTEK_FULL_RESOLUTION=$3
  echo "--- ${SCREEN_W}x${SCREEN_H}, full resolution: $3"
  start_xvfb
  MIGOTEK_FRAME_STATS=1 start_app
  wait_empty_playfield "abs-$1-$3"

  # From the corner the roads park in, (0, 0), by relative counts to (500, 300).
  move_by 250 -150
  expect_cursor "$(sx 500)" "$(sy 300)" "a relative move"

  # Absolute moves, anywhere below the panel.
  local point x y
  for point in "15 83" "86 42" "97 95" "4 30"; do
    set -- $point
    x=$(( SCREEN_W * $1 / 100 )); y=$(( SCREEN_H * $2 / 100 ))
    xdotool mousemove "$x" "$y"
    expect_cursor "$x" "$y" "xdotool mousemove $x $y"
  done
  # XTest's own absolute motion, as a remote desktop's server sends it
  # (xdotool warps the pointer instead).
  x=$(( SCREEN_W * 70 / 100 )); y=$(( SCREEN_H * 75 / 100 ))
  xtest_move "$x" "$y"
  expect_cursor "$x" "$y" "XTest's absolute motion to $x $y"
  # Relative again: 2 world units a count, from where the last absolute move left it.
  x=$(( SCREEN_W / 2 )); y=$(( SCREEN_H / 2 ))
  xdotool mousemove "$x" "$y"
  expect_cursor "$x" "$y" "back to the middle"
  move_by -100 40
  expect_cursor "$(( x - 200 * SCREEN_W / 800 ))" "$(( y + 80 * SCREEN_W / 800 ))" "relative after absolute"

  [ "$paint" = paint ] && paint_at $(( SCREEN_W * 30 / 100 )) $(( SCREEN_H * 70 / 100 ))

  key alt+F4
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
  echo "scales drawn at: $(grep -o 'scale [0-9.]*' "$E2E_OUT/app.err" | sort -u | cut -d' ' -f2 | tr '\n' ' ')"
  kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=
}

one_screen 1280 720 1 paint
one_screen 1920 1080 1
one_screen 1920 1080 0
echo "ok"
