#!/usr/bin/env bash
# Letters follow the user's keyboard layout in the real window, and a layout
# changed while the toy runs is read again. On the US layout every letter and
# digit key but A, Z and M pops its letters: what stays are A, Z and M, the
# letters whose keys lie elsewhere on a French (AZERTY) board. Then the
# layout becomes French (setxkbmap fr) and the keys marked A, Z and M there
# pop them; read by their US places, those keys would pop Q, W and nothing.
source "$(dirname "$0")/lib.sh"
start_xvfb
setxkbmap us
start_app
wait_empty_playfield layout
empty=$EMPTY

count() { changed "$empty" "$(screenshot "layout-$1")"; }
# Waits until what is drawn changes by no more than a tenth between shots (letters
# rock and drift; letters growing in, shrinking away and their particles
# fading change it more) and sets COUNT.
COUNT=
settle() {
  local prev next steady=0 end=$(( $(date +%s) + 60 ))
  prev=$(count "$1")
  until [ "$steady" -ge 2 ]; do
    [ "$(date +%s)" -lt "$end" ] || fail "what is drawn kept changing for 60 s ($1)"
    next=$(count "$1")
    if [ $(( next > prev ? next - prev : prev - next )) -le $(( prev / 10 + 200 )) ]; then
      steady=$((steady + 1))
    else
      steady=0
    fi
    prev=$next
  done
  COUNT=$prev
}

pick_item 115  # the letter tool
others="b c d e f g h i j k l n o p q r s t u v w x y 0 1 2 3 4 5 6 7 8 9"
for round in 1 2 3 4 5; do
  # Held in the playfield, the button paints a letter every eight ticks or
  # so: some sixty of them, of which one in seventeen is an A, Z or M.
  move_by 85 -400
  move_by 0 112
  press 1
  for _ in $(seq 40); do xdotool mousemove_relative -- 1 0; sleep 0.1; xdotool mousemove_relative -- -1 0; sleep 0.1; done
  release 1
  park
  settle "round-$round-painted"
  echo "round $round: $COUNT pixels of letters"
  # Twice: a letter still growing in does not pop yet.
  key $others
  settle "round-$round-first"
  key $others
  settle "round-$round-kept"
  echo "round $round: $COUNT pixels left after all but A, Z and M"
  [ "$COUNT" -gt 1500 ] && break
done
[ "$COUNT" -gt 1500 ] || fail "no A, Z or M painted in five rounds"
kept=$COUNT

setxkbmap fr
key a z m
gone() { [ "$(count french-popped)" -lt 300 ]; }
wait_until 30 "A, Z and M popped by their keys on the French layout" gone
echo "popped on the French layout: $kept pixels of letters gone"
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
