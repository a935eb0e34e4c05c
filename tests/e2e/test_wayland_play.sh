#!/usr/bin/env bash
# Playing on sway, with a seat whose devices come and go: the toy starts
# while the seat has a keyboard but no pointer, and confines the pointer once
# one appears; its cursor follows relative motion, painting with the left
# button paints letters, and their keys pop them. With the keyboard gone
# the toy stays in front and keeps drawing; a pointer that goes and comes
# back is confined again.
source "$(dirname "$0")/wayland.sh"
start_sway
start_seat --no-pointer
APP_ENV=(WAYLAND_DEBUG=client)
start_app
log=$E2E_OUT/app.err
locks() { grep -c 'zwp_confined_pointer_v1@[0-9]*\.confined()' "$log" || true; }
more_locks() { [ "$(locks)" -gt "$1" ]; }
wait_until 30 "the keyboard's focus" grep -q 'wl_keyboard@[0-9]*\.enter(' "$log"
[ "$(locks)" = 0 ] || fail "a pointer confined before there was one"

seat pointer on
wait_until 30 "the pointer confined once it appeared" more_locks 0
echo "pointer confined after it appeared: $(grep -m1 'confined()' "$log")"

wait_empty_playfield play
empty=$EMPTY
# The letter tool, item 3 (x 231); then a stroke in the playfield.
pick_item 115
paint_stroke 85 112
letters=0
painted() {
  letters=$(changed "$empty" "$(screenshot play-painted)")
  [ "$letters" -gt 5000 ]
}
wait_until 30 "letters to be seen after painting" painted
grep -q 'relative_motion(' "$log" || fail "no relative motion reached the toy"
echo "pixels changed by the painted letters: $letters"
key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
left=$letters
gone() {
  left=$(changed "$empty" "$(screenshot play-popped)")
  [ "$left" -lt $((letters / 20)) ]
}
wait_until 30 "the letters popped by their keys" gone
echo "pixels still changed after the keys: $left"

# No keyboard on the seat: the toy keeps its cursor moving.
seat keyboard off
wait_until 30 "the keyboard gone from the seat" keyboard_is none "$log"
before=$(screenshot play-no-keyboard)
move_by 200 -100
moved() { [ "$(changed "$before" "$(screenshot play-moved)")" -gt 50 ]; }
wait_until 30 "the cursor moving with no keyboard on the seat" moved

# The pointer goes and comes back: confined again, and it moves the cursor.
n=$(locks)
seat pointer off
seat pointer on
wait_until 30 "the pointer confined again" more_locks "$n"
before=$(screenshot play-pointer-back)
move_by -100 50
wait_until 30 "the cursor moving with the new pointer" moved

seat keyboard on
wait_until 30 "the keyboard's focus again" keyboard_is entered "$log"
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
