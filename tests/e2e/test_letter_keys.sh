#!/usr/bin/env bash
# The letter road in the real window: pick the letter tool on the panel, paint
# letters, let them grow in, then press real keys. Keypad digits pop nothing;
# the letter and digit keys pop every letter, which shrinks away.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

wait_empty_playfield letter
empty=$EMPTY

# Item 3 is centred at x 231: the top edge (clamped), then right from 0.
pick_item 115
# Down into the playfield, (400, 226), and a slow stroke to the left.
paint_stroke 85 112
letters=0
painted() {
  letters=$(changed "$empty" "$(screenshot letter-painted)")
  [ "$letters" -gt 5000 ]
}
wait_until 30 "letters to be seen after painting" painted
sleep 1  # the last of them grow in within 50 ticks
echo "pixels changed by the painted letters: $letters"

# The keypad's digits are not the digit keys: nothing pops, so no letter
# shrinks away.
key KP_0 KP_1 KP_2 KP_3 KP_4 KP_5 KP_6 KP_7 KP_8 KP_9
sleep 2
kept=$(changed "$empty" "$(screenshot letter-keypad)")
echo "pixels changed after the keypad: $kept"
[ "$kept" -gt $((letters * 6 / 10)) ] || fail "the keypad popped letters ($kept of $letters pixels left)"

# Every letter and digit key, each pressed and let go at once: the letters
# pop, shrink within 40 ticks and their particles fade.
key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
left=$kept
gone() {
  left=$(changed "$empty" "$(screenshot letter-popped)")
  [ "$left" -lt $((letters / 20)) ]
}
wait_until 30 "the letters popped by their keys" gone
echo "pixels still changed after the keys: $left"

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
