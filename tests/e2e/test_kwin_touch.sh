#!/usr/bin/env bash
# Fingers and pointers on KWin, through its fake input: a finger held at a
# point paints there and lifting it ends the painting; a second finger while
# the first is down pops what is under the first; a touch KWin cancels (a
# hand on the screen starts its gestures) holds no button afterwards; an
# absolute pointer puts the toy's cursor where it points, and a mouse's
# relative motion still goes 2 world units a count.
source "$(dirname "$0")/wayland.sh"
KWIN_DIR= KWIN_RUN= KWIN_PID= INPUT_FD=

end_kwin() {
  cleanup_wayland
  local p
  for p in "$KWIN_PID" "$KWIN_RUN"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  end_runtime_processes
  [ -n "$KWIN_DIR" ] && rm -rf "$KWIN_DIR" || true
}
trap end_kwin EXIT

# KWin headless, in the program's runtime folder, with its session bus;
# exports WAYLAND_DISPLAY and that bus. The installed kwin_wayland carries a
# file capability some sandboxes refuse to run: a plain copy runs anywhere.
start_kwin() {
  app_runtime
  KWIN_DIR=$(mktemp -d /tmp/migotek-kwin.XXXXXX)
  cp /usr/bin/kwin_wayland "$KWIN_DIR/kwin_wayland"
  env -i PATH=/usr/bin:/bin HOME="$KWIN_DIR" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    dbus-run-session -- "$KWIN_DIR/kwin_wayland" --virtual --no-lockscreen \
    --width "$SCREEN_W" --height "$SCREEN_H" --socket wayland-kwin >"$E2E_OUT/kwin.log" 2>&1 &
  KWIN_RUN=$!
  wait_until 60 "KWin's display" bash -c "[ -S '$XDG_RUNTIME_DIR/wayland-kwin' ] && pgrep -P $KWIN_RUN -x kwin_wayland"
  KWIN_PID=$(pgrep -P "$KWIN_RUN" -x kwin_wayland)
  export WAYLAND_DISPLAY=wayland-kwin
  export DBUS_SESSION_BUS_ADDRESS=$(tr '\0' '\n' <"/proc/$KWIN_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
  wait_until 60 "KWin's screenshots" "$PY" "$WL_TOOLS/kwin_shot.py" "$E2E_OUT/first.ppm"
}

# Fingers, a pointer and keys through the fake input, for as long as the test runs.
start_input() {
  rm -f "$E2E_OUT/input.in"
  mkfifo "$E2E_OUT/input.in"
  "$KWIN_INPUT" <"$E2E_OUT/input.in" >"$E2E_OUT/input.out" 2>"$E2E_OUT/input.err" &
  EXTRA_PIDS+=($!)
  exec {INPUT_FD}>"$E2E_OUT/input.in"
  wait_until 30 "KWin's fake input" grep -q '^ready$' "$E2E_OUT/input.out"
}
# Sends lines to it and returns once KWin has handled them.
fake() {
  local n line
  n=$(grep -c '^ok$' "$E2E_OUT/input.out" || true)
  for line in "$@"; do echo "$line" >&"$INPUT_FD"; done
  echo sync >&"$INPUT_FD"
  wait_until 30 "KWin taking: $*" bash -c "[ \$(grep -c '^ok\$' '$E2E_OUT/input.out') -gt $n ]"
}

# lib.sh's screen and input, on KWin.
screenshot() {
  local out="$E2E_OUT/$1.ppm"
  "$PY" "$WL_TOOLS/kwin_shot.py" "$out"
  echo "$out"
}
probe() {
  local shot args=() x y
  shot=$(screenshot probe)
  while [ $# -gt 0 ]; do
    /usr/bin/convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]\n" info:
    shift 2
  done
}
move_by() {
  local dx=$1 dy=$2 step=20 mx my
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    mx=$(( dx > step ? step : (dx < -step ? -step : dx) ))
    my=$(( dy > step ? step : (dy < -step ? -step : dy) ))
    fake "motion $mx $my"
    dx=$(( dx - mx )); dy=$(( dy - my ))
  done
}
button_name() { case $1 in 1) echo left ;; 3) echo right ;; esac; }
click() { fake "button $(button_name "$1") press"; fake "button $(button_name "$1") release"; }

at_rest() {
  local a b
  a=$(screenshot still-a); b=$(screenshot still-b)
  [ "$(changed "$a" "$b")" -eq 0 ]
}

start_kwin
start_input
APP_ENV=(WAYLAND_DEBUG=client)
env "${APP_ENV[@]}" "$MIGOTEK_BIN" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
APP_PID=$!
log=$E2E_OUT/app.err
wait_until 60 "the title drawn" title_shown
wait_until 30 "the pointer confined to the window" grep -q 'zwp_confined_pointer_v1@[0-9]*\.confined()' "$log"
grep -q 'wl_seat@[0-9]*\.get_touch(' "$log" || fail "SDL took no touch from the seat"

# The leaf tiles (item 8, x 494), picked by the mouse: they come to rest
# where they are painted. Then the empty playfield with the panel gone up.
wait_title_gone
park
pick_item 247
wait_empty_playfield touch

# A mouse: from the corner, by relative counts to (500, 300), 2 units a count.
move_by 250 -150
expect_cursor "$(sx 500)" "$(sy 300)" "a mouse's relative motion"
# An absolute pointer, anywhere out of the panel's reach.
for point in "15 83" "86 42" "50 50"; do
  set -- $point
  x=$(( SCREEN_W * $1 / 100 )); y=$(( SCREEN_H * $2 / 100 ))
  fake "abs $x $y"
  expect_cursor "$x" "$y" "pointer_motion_absolute to $x,$y"
done

# A finger held at a point paints there, and nowhere else.
x=$(( SCREEN_W * 30 / 100 )); y=$(( SCREEN_H * 60 / 100 ))
fake "down 1 $x $y"
painted=0
painting() { painted=$(changed_near "$(screenshot painting)" "$x" "$y" 100); [ "$painted" -gt 3000 ]; }
wait_until 30 "leaf tiles painted under the finger" painting
# Lifting it ends the painting: the tiles come to rest. The pointer is then
# taken away, as a tile under it pulses for as long as it stays there; were
# the button still held, it would paint on where it goes.
fake "up 1"
park
wait_until 30 "the field at rest once the finger is lifted" at_rest
shot=$(screenshot lifted)
near=$(changed_near "$shot" "$x" "$y" 100)
far=$(changed_near "$shot" $(( SCREEN_W * 75 / 100 )) "$y" 100)
echo "pixels changed under the finger: $near; as far right: $far"
[ "$far" -lt $(( near / 10 )) ] || fail "painting reached far from the finger ($far pixels)"
# Just above and left of the finger, where the tiles painted there cover
# and the cursor does not. By the channel that differs most: a dark green
# leaf differs from the green field less in grey than in red.
under() {
  /usr/bin/convert "$EMPTY" "$1" -compose difference -composite -crop "30x30+$(( x - 30 ))+$(( y - 30 ))" +repage \
    -separate -evaluate-sequence max -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}
[ "$(under "$shot")" -gt 600 ] || fail "no tile under the finger ($(under "$shot") pixels)"

# A second finger while the first is down is the right button at the
# first's place: the tiles under it pop.
fake "down 1 $x $y" "down 2 $(( SCREEN_W * 80 / 100 )) $(( SCREEN_H * 50 / 100 ))"
fake "up 2" "up 1"
park
popped() { at_rest && [ "$(under "$(screenshot popped)")" -lt 90 ]; }
wait_until 30 "the tiles under the first finger popped by the second (last $(under "$shot"))" popped

# A touch KWin cancels sends no lift: KWin cancels when told to, and when a
# third finger comes down (its own gestures take over; a child's whole hand
# does it). Afterwards no button is held: the mouse sweeping from where the
# fingers left the cursor over an empty part paints nothing, the field comes
# to rest, and the next single finger paints again.
cancels() { grep -c 'wl_touch@[0-9]*\.cancel()' "$log" || true; }
after_cancel() {
  local what=$1 fx=$2 fy=$3 swept
  move_by 120 0
  park
  wait_until 30 "the field at rest after $what" at_rest
  swept=$(changed_near "$(screenshot "$what-swept")" $(( fx + 250 )) "$fy" 60)
  echo "pixels changed along the mouse's sweep after $what: $swept"
  [ "$swept" -lt 300 ] || fail "a button stayed held after $what: the mouse's sweep painted ($swept pixels)"
  # The next finger is a first finger: it moves the cursor and paints.
  x=$(( SCREEN_W * 70 / 100 )); y=$(( SCREEN_H * $4 / 100 ))
  fake "down 1 $x $y"
  wait_until 30 "leaf tiles painted under the next finger after $what" painting
  fake "up 1"
  park
  wait_until 30 "the field at rest once the next finger after $what is lifted" at_rest
}

x=$(( SCREEN_W * 15 / 100 )); y=$(( SCREEN_H * 30 / 100 ))
before=$(cancels)
fake "down 1 $x $y"
wait_until 30 "leaf tiles painted under the finger before its cancel" painting
fake "cancel"
wait_until 30 "KWin's cancel reaching the toy" bash -c "[ \$(grep -c 'wl_touch@[0-9]*\.cancel()' '$log') -gt $before ]"
after_cancel "a cancel" "$x" "$y" 30

# Ten fingers, each in a frame of its own, as a hand comes down; then lifted.
x=$(( SCREEN_W * 15 / 100 )); y=$(( SCREEN_H * 75 / 100 ))
before=$(cancels)
hand=() lift=()
for f in $(seq 1 10); do
  hand+=("down $f $(( x + (f - 1) * SCREEN_W / 40 )) $(( y - (f % 2) * 20 ))")
  lift+=("up $f")
done
fake "${hand[@]}"
wait_until 30 "KWin cancelling the hand's touch" bash -c "[ \$(grep -c 'wl_touch@[0-9]*\.cancel()' '$log') -gt $before ]"
fake "${lift[@]}"
after_cancel "ten fingers" "$x" "$y" 75

fake "key 56 press" "key 62 press" "key 62 release" "key 56 release"
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
