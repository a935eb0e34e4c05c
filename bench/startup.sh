#!/usr/bin/env bash
# How long the real program takes from its exec to its first frame showing
# the playfield and to its first frame showing the title, in a real window
# under Xvfb. bench/execstamp stamps the exec; bench/swapcount.so, preloaded,
# looks at each frame before it is swapped and stamps it once shown (what
# counts as the playfield and as the title is written at its top). Each run
# is a new process on the same X server, ended once its title has shown.
# The title's lag behind the playfield, mostly the program's own loading,
# is given too: it depends less on the window system. Several programs are
# measured in turns, round by round, so that a change is compared with its
# old build under the same load.
# Run from the build folder:
#   ../bench/startup.sh [-n RUNS] [-s WIDTHxHEIGHT | -d DISPLAY] [PROGRAM...]
# (default: 10 runs of ./migotek on a new Xvfb at 1920x1080, after one run
# not counted, which warms the file cache: WARMUP=0 counts every run).
# -d measures on a running X server instead, such as a desktop's XWayland,
# where a window manager answers the program's requests (XAUTHORITY as
# that display needs).
set -euo pipefail
runs=10
size=1920x1080
display=
while getopts n:s:d: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) size=$OPTARG ;;
    d) display=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] && set -- ./migotek
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
swap=$(realpath "${SWAPCOUNT:-bench/swapcount.so}")
stamp=$(realpath "${EXECSTAMP:-bench/execstamp}")
warmup=${WARMUP:-1}

out=$(mktemp -d)
app=
xvfb=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT
if [ -n "$display" ]; then
  export DISPLAY=$display
  size=$(xdpyinfo | awk '$1 == "dimensions:" {print $2}')
else
  exec 3>"$out/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  until [ -s "$out/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$out/display")"
  until xdpyinfo >/dev/null 2>&1; do sleep 0.05; done
fi
# Measured as an X client, whatever the session around it.
unset WAYLAND_DISPLAY
# The single-instance lock of each run lives here, apart from any other copy.
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkfifo "$out/pipe"

# One start of program $1: sets field and title, seconds after the exec.
measure() {
  local exec_at= field_at= title_at= at what line deadline=$((SECONDS + 60))
  : >"$out/log"
  exec 4<>"$out/pipe"
  LD_PRELOAD=$swap "$stamp" "$1" >/dev/null 2>"$out/pipe" &
  app=$!
  while [ -z "$title_at" ]; do
    if IFS= read -r -t 1 -u 4 line; then
      echo "$line" >>"$out/log"
      case $line in
        "swapcount: exec at "*) exec_at=${line#swapcount: exec at } ;;
        "swapcount: frame "*)
          read -r _ _ _ _ at what <<<"$line"
          if [ -z "$field_at" ] && [[ " $what " == *" playfield "* ]]; then field_at=$at; fi
          if [[ " $what " == *" title "* ]]; then title_at=$at; fi
          ;;
      esac
    elif ! kill -0 "$app" 2>/dev/null || [ "$SECONDS" -gt "$deadline" ]; then
      echo "no title from $1; its standard error:" >&2
      cat "$out/log" >&2
      exit 1
    fi
  done
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  exec 4<&-
  [ -n "$field_at" ] || field_at=$title_at
  field=$(awk -v a="$field_at" -v b="$exec_at" 'BEGIN {print a - b}')
  title=$(awk -v a="$title_at" -v b="$exec_at" 'BEGIN {print a - b}')
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(basename "$0"): display $DISPLAY at ${size}, $runs runs each, load average $(load) at start"
for ((i = 0; i < ${#programs[@]}; ++i)); do
  echo "  [$i] ${programs[$i]}"
  : >"$out/times$i"
done
for ((round = 1 - warmup; round <= runs; ++round)); do
  for ((i = 0; i < ${#programs[@]}; ++i)); do
    before=$(load)
    measure "${programs[$i]}"
    if [ "$round" -le 0 ]; then
      printf 'warm-up [%d]: playfield %.3f s, title %.3f s (not counted; load %s)\n' "$i" "$field" "$title" "$before"
    else
      printf 'run %2d [%d]: playfield %.3f s, title %.3f s (load %s)\n' "$round" "$i" "$field" "$title" "$before"
      echo "$field $title" >>"$out/times$i"
    fi
  done
done
stats() {
  sort -n | awk '{a[NR] = $1} END {printf "median %.3f s, max %.3f s", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[NR]}'
}
for ((i = 0; i < ${#programs[@]}; ++i)); do
  echo "[$i] playfield: $(cut -d' ' -f1 "$out/times$i" | stats); title: $(cut -d' ' -f2 "$out/times$i" | stats);" \
    "title after playfield: $(awk '{print $2 - $1}' "$out/times$i" | stats)"
done
echo "load average $(load) at end"
