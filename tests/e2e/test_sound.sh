#!/usr/bin/env bash
# Sound in the real program, through SDL's disk audio driver, which writes
# the mixed output (32-bit float, mono, 48 kHz, in real time) to a file:
# silence while nothing happens, a whoosh at the wheel, plinks for letters
# popped by their keys; Ctrl+Alt+M mutes and unmutes without popping the
# letter M, and MIGOTEK_SOUND=0 opens no audio at all.
source "$(dirname "$0")/lib.sh"
start_xvfb

RAW="$E2E_OUT/sound.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RAW"

written() { stat -c %s "$RAW" 2>/dev/null || echo 0; }
# The loudest sample between two byte offsets (to the end without the
# second), in millionths of full scale.
peak() {
  python3 - "$RAW" "$@" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()
start = int(sys.argv[2]) // 4 * 4
end = int(sys.argv[3]) // 4 * 4 if len(sys.argv) > 3 else len(data) // 4 * 4
samples = array.array('f', data[start:end])
print(int(max((abs(x) for x in samples), default=0) * 1e6))
PY
}
# Tenths of a second of audio, in bytes.
bytes_of() { echo $(( $1 * 48000 * 4 / 10 )); }
# Sound somewhere after offset $1.
heard_after() { [ "$(peak "$1")" -gt 5000 ]; }
# The last half second written is pure silence.
quiet_now() {
  local end
  end=$(written)
  [ "$end" -gt "$(bytes_of 5)" ] && [ "$(peak $((end - $(bytes_of 5))) "$end")" -eq 0 ]
}
# At least $2 tenths of a second written after offset $1.
written_past() { [ "$(written)" -ge $(( $1 + $(bytes_of "$2") )) ]; }

start_app
wait_title_gone
# Nothing has burst, nothing falls: all of it silence so far.
wait_until 30 "a second of audio written" written_past 0 10
[ "$(peak 0)" -eq 0 ] || fail "sound while nothing happened (peak $(peak 0) millionths)"

# The wheel throws flakes up: a whoosh, heard soon after and gone again.
mark=$(written)
xdotool click 4
wait_until 10 "the wheel's whoosh" heard_after "$mark"
whoosh=$(peak "$mark")
echo "the whoosh's peak: $whoosh millionths of full scale"
[ "$whoosh" -le 350000 ] || fail "the whoosh is too loud: $whoosh"
wait_until 10 "silence after the whoosh" quiet_now

# Muted by the chord, held down a moment as a hand holds it: the wheel is not
# heard, nor after unmuting and muting again.
chord() { xdotool keydown ctrl+alt+m; sleep 0.2; xdotool keyup ctrl+alt+m; sleep 0.1; }
chord
mark=$(written)
xdotool click 4
chord  # unmuted
chord  # and muted again
xdotool click 4
wait_until 10 "two seconds of audio after muting" written_past "$mark" 20
[ "$(peak "$mark")" -eq 0 ] || fail "sound while muted (peak $(peak "$mark") millionths)"

# Letters painted while muted, as in the letter test, three strokes of them
# so that an M is all but sure to be among them.
wait_empty_playfield sound
empty=$EMPTY
pick_item 115
paint_stroke 85 112     # from the panel to (400, 226)
paint_stroke 350 -70    # from the parked corner to (700, 140)
paint_stroke 350 -150   # and to (700, 300)
letters=0
painted() {
  letters=$(changed "$empty" "$(screenshot painted)")
  [ "$letters" -gt 5000 ]
}
wait_until 30 "letters to be seen after painting" painted
# They grow in within 50 ticks; the audio written is the program's clock.
mark=$(written)
wait_until 10 "a second and a half of audio after painting" written_past "$mark" 15
[ "$(peak "$mark")" -eq 0 ] || fail "sound while muted (peak $(peak "$mark") millionths)"

# Unmuted by the chord: its M pops no letter, so no plink is heard.
mark=$(written)
chord
wait_until 10 "a second of audio after unmuting" written_past "$mark" 10
[ "$(peak "$mark")" -eq 0 ] || fail "sound after unmuting (peak $(peak "$mark") millionths): the chord's M popped a letter"
kept=$(changed "$empty" "$(screenshot after-chord)")
echo "letter pixels: $kept"

# Every letter key pops its letters with a plink.
mark=$(written)
key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
wait_until 10 "the plinks of the popped letters" heard_after "$mark"
plinks=$(peak "$mark")
echo "the plinks' peak: $plinks millionths of full scale"
[ "$plinks" -le 350000 ] || fail "the plinks are too loud: $plinks"
left=$kept
gone() {
  left=$(changed "$empty" "$(screenshot popped)")
  [ "$left" -lt $((kept / 20)) ]
}
wait_until 30 "the letters popped by their keys" gone
wait_until 10 "silence after the plinks" quiet_now

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# Switched off from the start: no audio device is opened at all, whatever
# happens in the world.
rm -f "$RAW"
MIGOTEK_SOUND=0 start_app
xdotool click 4
wait_title_gone
[ ! -e "$RAW" ] || fail "MIGOTEK_SOUND=0 still opened the audio device"
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
