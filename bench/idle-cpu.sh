#!/usr/bin/env bash
# How much of a core the program takes while nothing moves: the real window
# under Xvfb, the title left to go, the pointer untouched. Run from a build
# folder in the source tree: ../bench/idle-cpu.sh [WIDTHxHEIGHT] [SECONDS]
set -euo pipefail
size=${1:-1920x1080}
seconds=${2:-20}
out=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$out"' EXIT
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
until [ -s "$out/display" ]; do sleep 0.1; done
DISPLAY=":$(head -n1 "$out/display")" ./migotek >/dev/null 2>&1 &
app=$!
# The title shows for 500 ticks (8.3 s); give loading and the title time.
sleep 15
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep "$seconds"; t1=$(ticks)
echo "idle at $size: $(( (t1 - t0) * 1000 / (hz * seconds) )) per mille of a core"
