#!/usr/bin/env bash
# Pointers on sway: the toy confines the pointer to its window instead of
# locking it, and hides it; a mouse's relative motion goes 2 world units a
# count; an absolute pointer (wlroots' virtual pointer's motion_absolute, as
# a remote desktop's server or a virtual machine's tablet sends it) puts the
# toy's cursor where it points, and a press held there paints there.
source "$(dirname "$0")/wayland.sh"

start_sway
start_seat
start_pointer
APP_ENV=(WAYLAND_DEBUG=client)
start_app
log=$E2E_OUT/app.err
wait_until 30 "the pointer confined to the window" grep -q 'zwp_confined_pointer_v1@[0-9]*\.confined()' "$log"
! grep -q 'lock_pointer(' "$log" || fail "the pointer was locked: $(grep -m1 'lock_pointer(' "$log")"

# The letter tool (item 3, x 231), picked by the mouse; then the empty
# playfield with the panel gone up again.
wait_title_gone
park
pick_item 115
wait_empty_playfield pointer
# The system's own pointer is hidden over the window: no picture is ever
# given for it.
grep -q 'wl_pointer@[0-9]*\.set_cursor([0-9]*, nil' "$log" || fail "the system's pointer was not hidden"
! grep -q 'wl_pointer@[0-9]*\.set_cursor([0-9]*, wl_surface' "$log" || fail "the system's pointer was given a picture"

# A mouse: from the corner the cursor is parked in, (0, 0), by relative
# counts to (500, 300), 2 world units a count.
move_by 250 -150
expect_cursor "$(sx 500)" "$(sy 300)" "a mouse's relative motion"
park

# Absolute motion, anywhere out of the panel's reach, from anywhere.
for point in "15 83" "86 42" "97 95" "4 45" "50 50"; do
  set -- $point
  x=$(( SCREEN_W * $1 / 100 )); y=$(( SCREEN_H * $2 / 100 ))
  point abs "$x" "$y"
  expect_cursor "$x" "$y" "motion_absolute to $x,$y"
done

# A press held at an absolute point paints there, and nowhere else.
x=$(( SCREEN_W * 30 / 100 )); y=$(( SCREEN_H * 60 / 100 ))
point abs "$x" "$y"
expect_cursor "$x" "$y" "motion_absolute to where it paints"
point button left press
painted() { [ "$(changed_near "$(screenshot painting)" "$x" "$y" 100)" -gt 1500 ]; }
wait_until 30 "letters painted at the absolute point" painted
point button left release
shot=$(screenshot painted)
near=$(changed_near "$shot" "$x" "$y" 100)
far=$(changed_near "$shot" $(( SCREEN_W * 75 / 100 )) "$y" 100)
echo "pixels changed around the absolute point: $near; as far right: $far"
[ "$far" -lt $(( near / 20 )) ] || fail "painting reached far from the absolute point ($far pixels)"

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
