#!/usr/bin/env bash
# The real program in a real window under Xvfb, as a child plays with it:
# how long it takes to show its first playfield and its title, then letters
# and shape boxes painted for 16 seconds, hands off, and the frames shown
# each second. Frames are counted by bench/swapcount.so preloaded into the
# program, so any build can be measured, old or new.
# Run from the build folder: ../bench/window-fps.sh [PROGRAM] [WIDTHxHEIGHT] [SECONDS]
# (0 seconds: the start-up alone)
# PLAY=two-minutes paints for two minutes instead, every painting tool in
# turn (shape boxes, letters, snakes, flies, worms, seeds, balls, fish).
# CLEAR=1 then clears the field (Ctrl+Alt+C) and moves the pointer about,
# and prints how long the playfield took to be drawn at full size again.
# LOAD=1 keeps one processor busy with another program from the start to
# the end. A PROGRAM that is a migotek.exe (the Windows build) runs under Wine,
# in a Wine prefix of its own; its frames are then the program's own count
# (MIGOTEK_FRAME_STATS), as Wine's drawing goes by the preloaded counter. The load average at the end is printed with the figures: on a
# shared machine, "quiet" is only as quiet as the others let it be.
set -euo pipefail
bin=$(realpath "${1:-./migotek}")
size=${2:-1920x1080}
seconds=${3:-20}
swap=$(realpath "${SWAPCOUNT:-bench/swapcount.so}")
case "$bin" in *.exe) WINE=1 ;; esac
out=$(mktemp -d)
# A one-copy lock of its own: the copy of a run before may still be ending.
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
app=
load=
trap 'kill $app $xvfb $load 2>/dev/null; [ -n "${KEEP:-}" ] && cp "$out/err" "$KEEP"; rm -rf "$out"' EXIT
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
until [ -s "$out/display" ]; do sleep 0.1; done
export DISPLAY=":$(head -n1 "$out/display")"
until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done

if [ -n "${LOAD:-}" ]; then
  sh -c 'while :; do :; done' &
  load=$!
fi

launched=$(date +%s.%N)
if [ -n "${WINE:-}" ]; then
  export WINEPREFIX="$out/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot --init >/dev/null 2>&1
  trap 'kill $app $xvfb $load 2>/dev/null; wineserver -k; [ -n "${KEEP:-}" ] && cp "$out/err" "$KEEP"; rm -rf "$out"' EXIT
  launched=$(date +%s.%N)
  LIBGL_ALWAYS_SOFTWARE=1 MIGOTEK_FRAME_STATS=1 wine "$bin" >/dev/null 2>"$out/err" &
  app=$!
  until grep -q "^migotek: frames" "$out/err"; do
    kill -0 "$app" 2>/dev/null || { echo "the program ended:" >&2; cat "$out/err" >&2; exit 1; }
    sleep 0.05
  done
  echo "start-up under Wine: the first second counted $(echo "$(date +%s.%N) - $launched" | bc) s after the start"
else
  LD_PRELOAD=$swap MIGOTEK_FRAME_STATS=1 "$bin" >/dev/null 2>"$out/err" &
  app=$!
  until grep -q "swap 2 at" "$out/err"; do
    kill -0 "$app" 2>/dev/null || { echo "the program ended:" >&2; cat "$out/err" >&2; exit 1; }
    sleep 0.05
  done
  swap_at() { awk -v n="$1" '$2 == "swap" && $3 == n {print $5}' "$out/err"; }
  echo "start-up: first playfield $(echo "$(swap_at 1) - $launched" | bc) s, title $(echo "$(swap_at 2) - $launched" | bc) s"
fi
[ "$seconds" = 0 ] && exit 0

# The title takes 500 ticks; then the pointer goes to the panel's item and
# the left button paints strokes across the field.
sleep 10
step() { xdotool mousemove_relative -- "$1" "$2"; sleep 0.03; }
moves() { local i; for i in $(seq "$3"); do step "$1" "$2"; done; }
pick() { moves 0 -20 20; moves -20 0 30; moves 4 0 $(($1 / 4)); sleep 1; xdotool click 1; sleep 1; }
paint() {
  local end=$(( $(date +%s) + $1 ))
  moves 0 20 5
  xdotool mousedown 1
  while [ "$(date +%s)" -lt "$end" ]; do
    moves -8 2 20
    moves 8 2 20
    moves -8 -2 20
    moves 8 -2 20
  done
  xdotool mouseup 1
}
if [ "${PLAY:-}" = two-minutes ]; then
  # Item N's middle at x 33 + 66 N: the pointer's relative moves are doubled.
  for item in 2 3 4 5 6 8 9 10; do
    pick $(((33 + 66 * item) / 2))
    paint 12
  done
else
  pick 116  # letters, item 3 at x 231
  paint 8
  pick 84   # shape boxes, item 2 at x 165
  paint 8
fi
moves -20 20 20  # hands off, the pointer in a corner

mark=$(wc -l <"$out/err")
sleep "$seconds"
[ -n "${SHOT:-}" ] && xwd -root -silent | convert xwd:- "png:$SHOT"
tail -n +"$((mark + 1))" "$out/err" >"$out/measured"
median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]; else print "none"}'; }
if [ -n "${WINE:-}" ]; then
  shown() { awk '$1 == "migotek:" && $2 == "frames" {print $3}' "$out/measured"; }
else
  shown() { awk '$1 == "swapcount:" && $2 == "frames" {print $3}' "$out/measured"; }
fi
echo "hands off, $seconds s: frames a second median $(shown | median), lowest $(shown | sort -n | head -n1)"
if grep -q "^migotek: frames" "$out/measured"; then
  scales() { awk '$1 == "migotek:" && $2 == "frames" {print $7}' "$out/measured"; }
  echo "  the program's own count: frames drawn a second median $(awk '$1 == "migotek:" && $2 == "frames" {print $3}' "$out/measured" | median), ticks a second median $(awk '$2 == "frames" && $1 == "migotek:" {print $5}' "$out/measured" | median)," \
    "playfield scale median $(scales | median), from $(scales | sort -n | head -n1) to $(scales | sort -n | tail -n1)"
fi
if [ -n "${CLEAR:-}" ]; then
  grep -c "playfield scale 1.000 after" "$out/err" >"$out/before" || true
  cleared=$(date +%s.%N)
  xdotool key ctrl+alt+c
  back=
  for i in $(seq 200); do
    step $((i % 2 ? 6 : -6)) 0
    if [ "$(grep -c "playfield scale 1.000 after" "$out/err")" -gt "$(cat "$out/before")" ]; then
      # The program's own time of the change, where it says it.
      at=$(awk '/playfield scale 1.000 after/ && $NF + 0 > 0 {t = $NF} END {print t}' "$out/err")
      back=$(echo "${at:-$(date +%s.%N)} - $cleared" | bc)
      break
    fi
  done
  if [ -n "$back" ]; then echo "  cleared: full size again after $back s"; else echo "  cleared: not at full size within 200 moves"; fi
fi
echo "  load average $(cut -d' ' -f1-3 /proc/loadavg)${LOAD:+, one processor kept busy by another program}"
