#!/usr/bin/env bash
# Two builds side by side in real 1920x1080 windows under Xvfb
# (bench/window-fps.sh), in turns so that the machine's other load falls on
# both alike: the smooth check's world and two minutes of play, each on the
# machine as it is and with another program keeping one processor busy.
# Run from the build folder: ../bench/window-compare.sh OLD NEW [SECONDS]
# (a build may be the Windows one, ../build-windows/migotek.exe, under Wine)
# PLAYS=smooth-check runs only that world.
# (CLEAR=1: each run ends by timing the return to full size after a clear)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
seconds=${3:-20}
for play in ${PLAYS:-smooth-check two-minutes}; do
  for load in "" 1; do
    for bin in "$1" "$2"; do
      echo "== $bin: $play${load:+, one processor busy}"
      PLAY=$play LOAD=$load CLEAR=${CLEAR:-} "$here/window-fps.sh" "$bin" 1920x1080 "$seconds" | grep -v '^start-up'
    done
  done
done
