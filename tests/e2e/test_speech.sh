#!/usr/bin/env bash
# Letters say their names, through SDL's disk audio driver as in the sound
# test: under pl_PL and en_US, letters painted and popped one key at a time
# are heard with a voice's low notes, which the bell alone never has (the
# same script under MIGOTEK_SPEECH=0), soon after the key and under the
# limiter's ceiling; muted by Ctrl+Alt+M, nothing is heard.
source "$(dirname "$0")/lib.sh"
locales=${TEST_LOCALES:?}
start_xvfb
export SDL_AUDIODRIVER=disk

RAW=
written() { stat -c %s "$RAW" 2>/dev/null || echo 0; }
bytes_of() { echo $(( $1 * 48000 * 4 / 10 )); }
# The loudest sample after byte offset $1, in millionths of full scale.
peak() {
  python3 - "$RAW" "$1" <<'PY'
import array, sys
with open(sys.argv[1], 'rb') as f:
    f.seek(int(sys.argv[2]) // 4 * 4)
    data = f.read()
samples = array.array('f', data[:len(data) // 4 * 4])
print(int(max((abs(x) for x in samples), default=0) * 1e6))
PY
}
written_past() { [ "$(written)" -ge $(( $1 + $(bytes_of "$2") )) ]; }

# Each key's stretch: its onset, its voiced seconds and its peak
# (tools/speech_stretches.py). Arguments: pairs of offsets, before and after each key.
analyse() { python3 "$(dirname "$0")/tools/speech_stretches.py" "$RAW" "$@"; }

# Keys pressed one at a time; about a third of the characters are painted
# on the field, so some of them pop a letter.
KEYS=(a e i k o s w y 2 5)
MARKS=()
painted() { [ "$(changed "$EMPTY_SHOT" "$(screenshot "$RUN-painted")")" -gt 5000 ]; }
# One run: painted letters, then each key, waiting for its sound to end.
# $1 the locale, $2 MIGOTEK_SPEECH, $3 a name for its files.
play() {
  RAW="$E2E_OUT/$3.raw"
  SDL_DISKAUDIOFILE="$RAW" LOCPATH=$locales LANG=$1 MIGOTEK_SPEECH=$2 start_app
  wait_empty_playfield "$3"
  EMPTY_SHOT=$EMPTY
  pick_item 115
  paint_stroke 85 112
  paint_stroke 350 -70
  paint_stroke 350 -150
  RUN=$3
  wait_until 30 "letters to be seen after painting" painted
  echo "$(date +%T) $3: letters painted"
  # They grow in within 50 ticks; the audio written is the program's clock.
  local mark
  mark=$(written)
  wait_until 10 "a second and a half of audio after painting" written_past "$mark" 15
  # Each key gets a second of audio: the bell lasts 0.8 s, a name less.
  MARKS=()
  for k in "${KEYS[@]}"; do
    mark=$(written)
    key "$k"
    MARKS+=("$mark" "$(written)")
    wait_until 10 "a second of audio after $k" written_past "$mark" 10
  done
  echo "$(date +%T) $3: keys pressed"
  analyse "${MARKS[@]}" >"$E2E_OUT/$3.stretches"
  [ "$(wc -l <"$E2E_OUT/$3.stretches")" -ge 2 ] || fail "$3: fewer than two of the keys popped a letter"
}
ended() {
  key alt+F4
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
  # SDL's disk driver announces itself; nothing else may be written.
  ! grep -v '^CRITICAL: ' "$E2E_OUT/app.err" || fail "$1: the program wrote to standard error"
}
# Sums and extremes of a run's stretches: "count voiced-seconds latest-onset peak".
summary() { awk '{n++; v += $2; if ($1 > o) o = $1; if ($3 > p) p = $3} END {print n, v, o, p}' "$E2E_OUT/$1.stretches"; }

# The bell alone, the same script with the names switched off.
play pl_PL.UTF-8 0 bell
ended "the bell alone"
read -r bn bvoiced bonset bell_peak <<<"$(summary bell)"
echo "the bell alone: $bn letters, ${bvoiced}s of voice, first sound at most ${bonset} ms after its key, peak $bell_peak millionths"
cat "$E2E_OUT/bell.stretches"
awk -v n="$bn" -v v="$bvoiced" 'BEGIN {exit !(v <= 0.02 * n)}' || fail "the bell alone sounds like a voice: ${bvoiced}s"

for lang in pl_PL.UTF-8 en_US.UTF-8; do
  play "$lang" 1 "named-$lang"
  if [ "$lang" = pl_PL.UTF-8 ]; then
    # Muted: every letter left pops by its key, and neither bell nor name is heard.
    xdotool keydown ctrl+alt+m; sleep 0.2; xdotool keyup ctrl+alt+m
    kept=$(changed "$EMPTY_SHOT" "$(screenshot muted-before)")
    mark=$(written)
    key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
    gone() { [ "$(changed "$EMPTY_SHOT" "$(screenshot muted-popped)")" -lt $(( kept / 20 + 1 )) ]; }
    wait_until 30 "the letters popped by their keys while muted" gone
    wait_until 10 "a second of audio after the muted keys" written_past "$mark" 10
    [ "$(peak "$mark")" -eq 0 ] || fail "sound while muted (peak $(peak "$mark") millionths)"
  fi
  ended "$lang"
  read -r n voiced onset named_peak <<<"$(summary "named-$lang")"
  echo "$lang: $n letters named: ${voiced}s of voice, first sound at most ${onset} ms after its key, peak $named_peak millionths"
  cat "$E2E_OUT/named-$lang.stretches"
  # Every name holds a voice for a good part of a word, the bell none.
  awk -v n="$n" -v v="$voiced" 'BEGIN {exit !(v >= 0.12 * n)}' || fail "$lang: too little voice in the names: ${voiced}s for $n"
  [ "$named_peak" -le 350000 ] || fail "$lang: the names are too loud: $named_peak"
done
echo "ok"
