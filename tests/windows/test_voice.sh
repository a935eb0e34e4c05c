#!/usr/bin/env bash
# A Windows without a working voice (Wine's answers every speaking call with
# "not implemented"): letters painted and popped one key at a time ring the
# bell alone, with none of a voice's low notes, and the program prints
# nothing about it.
source "$(dirname "$0")/lib.sh"
stretches=$MIGOTEK_SOURCE_DIR/tests/e2e/tools/speech_stretches.py
RAW=$E2E_OUT/audio.raw
written() { stat -c %s "$RAW" 2>/dev/null || echo 0; }
written_past() { [ "$(written)" -ge $(( $1 + $2 * 48000 * 4 / 10 )) ]; }

start_xvfb
make_prefix
start_app "$(winpath "$BUILD/migotek.exe")"
wait_empty_playfield voice
pick_item 115
paint_stroke 85 112
paint_stroke 350 -70
paint_stroke 350 -150
painted() { [ "$(changed "$EMPTY" "$(screenshot voice-painted)")" -gt 5000 ]; }
wait_until 30 "letters to be seen after painting" painted
# The names, had there been a voice, were made by now: the title is long
# gone. The audio written is the program's clock: a second and a half of it
# lets the letters grow in.
mark=$(written)
wait_until 20 "a second and a half of audio after painting" written_past "$mark" 15
marks=()
for k in a e i k o s w y 2 5; do
  mark=$(written)
  key "$k"
  marks+=("$mark" "$(written)")
  wait_until 20 "a second of audio after $k" written_past "$mark" 10
done
python3 "$stretches" "$RAW" "${marks[@]}" >"$E2E_OUT/stretches"
cat "$E2E_OUT/stretches"
read -r n voiced <<<"$(awk '{n++; v += $2} END {print n + 0, v + 0}' "$E2E_OUT/stretches")"
[ "$n" -ge 2 ] || fail "fewer than two of the keys popped a letter with a sound"
awk -v n="$n" -v v="$voiced" 'BEGIN {exit !(v <= 0.02 * n)}' || fail "a voice was heard: ${voiced}s in $n stretches"
echo "$n letters popped: the bell alone, ${voiced}s of voice"

key alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
# SDL's disk driver announces itself; nothing else may be written.
! grep -v '^CRITICAL: ' "$E2E_OUT/app.err" || fail "the program wrote to standard error"
echo "ok"
