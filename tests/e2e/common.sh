# Helpers both end-to-end libraries share (tests/e2e/lib.sh, on Linux, and
# tests/windows/lib.sh, under Wine): the screen as the tests see it, the
# pointer and keys as a person drives them. They expect SCREEN_W, SCREEN_H,
# E2E_OUT, APP_PID and the functions probe, fail and wait_until.

# Succeeds when colour "R G B" is within TOL (default 6) of the expected one.
near() {
  local got=($1) want=($2) tol=${3:-6} i d
  for i in 0 1 2; do
    d=$(( got[i] - want[i] )); d=${d#-}
    [ "$d" -le "$tol" ] || return 1
  done
}
# The title's star (world (400, 150)) and the background beside it at the
# same height: the background is a vertical gradient, so only the star parts them.
title_shown() {
  local px
  mapfile -t px < <(probe "$(sx 400)" "$(sy 150)" "$(sx 780)" "$(sy 150)")
  ! near "${px[0]}" "${px[1]}" 6
}
title_gone() {
  local px
  mapfile -t px < <(probe "$(sx 400)" "$(sy 150)" "$(sx 780)" "$(sy 150)")
  near "${px[0]}" "${px[1]}" 3
}
# Relative moves in small steps, so that no single event leaves the window.
move_by() {
  local dx=$1 dy=$2 step=20 mx my
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    mx=$(( dx > step ? step : (dx < -step ? -step : dx) ))
    my=$(( dy > step ? step : (dy < -step ? -step : dy) ))
    xdotool mousemove_relative -- "$mx" "$my"
    sleep 0.03
    dx=$(( dx - mx )); dy=$(( dy - my ))
  done
  sleep 0.15
}
# Whole-screen screenshot to $E2E_OUT/NAME.png; prints the path.
screenshot() {
  local out="$E2E_OUT/$1.png"
  xwd -root -silent | /usr/bin/convert xwd:- "png:$out"
  echo "$out"
}
# Pixels that differ clearly between two shots, below the panel.
changed() {
  local crop="${SCREEN_W}x$((SCREEN_H - 120))+0+120"
  /usr/bin/convert "$1" "$2" -crop "$crop" +repage -compose difference -composite \
    -colorspace gray -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}

# The cursor's tip in a shot, as "X Y": the top-left corner of the largest
# patch that differs from the empty playfield ($EMPTY) within 150 pixels of
# (X, Y), with the patches beside it (over the dark end of the gradient the
# cursor's outline hardly differs, and its body comes apart from its tip);
# a speck of an effect further off is not it. Nothing when nothing differs.
tip_near() {
  local shot=$1 x=$2 y=$3 r=150 x0 y0 tip
  x0=$(( x > r ? x - r : 0 )); y0=$(( y > r ? y - r : 0 ))
  tip=$(/usr/bin/convert "$EMPTY" "$shot" -compose difference -composite \
    -crop "$((2 * r))x$((2 * r))+${x0}+${y0}" +repage -colorspace gray -threshold 12% \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(255)" && split($2, b, /[x+]/) == 4 {
           n++; w[n] = b[1]; h[n] = b[2]; l[n] = b[3]; t[n] = b[4]
           if ($4 + 0 > best) { best = $4 + 0; k = n }
         }
         END {
           if (!k) exit
           left = l[k]; top = t[k]
           for (i = 1; i <= n; i++)
             if (l[i] < l[k] + w[k] + 8 && l[i] + w[i] > l[k] - 8 && t[i] < t[k] + h[k] + 8 && t[i] + h[i] > t[k] - 8) {
               if (l[i] < left) left = l[i]
               if (t[i] < top) top = t[i]
             }
           print left, top
         }')
  [ -n "$tip" ] || return 1
  set -- $tip
  echo "$(( x0 + $1 )) $(( y0 + $2 ))"
}
# Succeeds once the cursor's tip is within two world units of (X, Y): a
# count moves the world's pointer by 2 units; SEEN is where it was last seen.
SEEN=
cursor_at() {
  local x=$1 y=$2 tip
  tip=$(tip_near "$(screenshot "cursor-$x-$y")" "$x" "$y") || { SEEN=none; return 1; }
  SEEN=$tip
  set -- $tip
  local dx=$(( $1 - x )) dy=$(( $2 - y ))
  local tol=$(( (2 * SCREEN_W + 799) / 800 ))
  [ "${dx#-}" -le "$tol" ] && [ "${dy#-}" -le "$tol" ]
}
# expect_cursor X Y WHAT: waits for the tip there, else fails saying where it was.
expect_cursor() {
  local end=$(( $(date +%s) + 20 ))
  until cursor_at "$1" "$2"; do
    [ "$(date +%s)" -lt "$end" ] || fail "the cursor's tip at $1,$2 ($3): seen at $SEEN"
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
      fail "the program ended while waiting for the cursor's tip at $1,$2 ($3)"
    fi
    sleep 0.1
  done
}
# Pixels that differ clearly from the empty playfield in the square of
# 2 * R pixels around (X, Y).
changed_near() {
  local shot=$1 x=$2 y=$3 r=$4
  /usr/bin/convert "$EMPTY" "$shot" -compose difference -composite \
    -crop "$((2 * r))x$((2 * r))+$((x - r))+$((y - r))" +repage \
    -colorspace gray -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}

# Waits for the title to go and the parked playfield to stand still; EMPTY is
# then the path of a shot of it, named after PREFIX.
wait_empty_playfield() {
  local prefix=$1
  wait_title_gone
  park
  still() {
    local a b
    a=$(screenshot "$prefix-still-a"); b=$(screenshot "$prefix-still-b")
    [ "$(changed "$a" "$b")" -eq 0 ]
  }
  wait_until 30 "a still playfield" still
  EMPTY=$(screenshot "$prefix-empty")
}
# Waits up to $1 seconds (default 3) for the program to end and sets
# EXIT_CODE to its exit code, or to "timeout". Not to be run in a subshell:
# only this shell can collect its child's exit code. (Under Wine, Wine's
# process is the Windows program itself and ends with its exit code.)
EXIT_CODE=
wait_exit() {
  local limit=${1:-3} i
  for i in $(seq $((limit * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$APP_PID" 2>/dev/null; then EXIT_CODE=timeout; return 0; fi
  EXIT_CODE=0
  wait "$APP_PID" || EXIT_CODE=$?
  APP_PID=
}
# World units are SCREEN_W / 800 pixels; y from the world's bottom.
sx() { echo $(( $1 * SCREEN_W / 800 )); }
sy() { echo $(( (450 - $1) * SCREEN_W / 800 )); }

# Button 1 left, 3 right.
click() { xdotool mousedown "$1"; sleep 0.1; xdotool mouseup "$1"; sleep 0.15; }
press() { xdotool mousedown "$1"; sleep 0.1; }
release() { xdotool mouseup "$1"; sleep 0.1; }

key() { xdotool key "$@"; }
# The roads below compare shots under the panel, with the program's cursor
# parked in the bottom-left corner for every one.
park() { move_by -600 600; }
# Left-clicks the panel item DX counts right of the left edge: up to the top
# edge (clamped) first.
pick_item() { move_by 0 -300; move_by "$1" 0; click 1; }
# Waits until the title's 500 ticks are over.
wait_title_gone() { wait_until 90 "the title gone" title_gone; }
# From the panel down by DX, DY counts, then a slow stroke to the left with
# the left button held; the cursor is parked after it.
paint_stroke() {
  move_by "$1" "$2"
  press 1
  for _ in $(seq 40); do xdotool mousemove_relative -- -4 0; sleep 0.05; done
  release 1
  park
}
