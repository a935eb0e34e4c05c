#!/usr/bin/env bash
# On GNOME Shell with two monitors side by side: the playfield fills one,
# in front with the keyboard; the other shows nothing but a plain
# window of the background's middle colour, which the pointer never enters.
# Alt+F4 ends the toy and both go. Then the same for the toy as an X11
# client of GNOME's XWayland, which tells SDL of the two monitors by RandR:
# the cover there is a window no window manager handles, which never has
# the focus.
source "$(dirname "$0")/wayland.sh"
GNOME_SHELL_FLAGS="--virtual-monitor ${SCREEN_W}x${SCREEN_H}"
start_gnome_shell
start_mutter_keys
# GNOME Shell starts in the overview. The remote desktop's pointer appears
# with its first motion, here onto the first monitor, where the playfield
# goes (a pointer the toy finds on a cover is held there), and away from
# the hot corner, which would bring the overview back.
mkey Escape
mmotion -3000 0
mmotion 300 300
# Asked and allowed before: no question over the playfield.
store_answer GRANTED

# The stage's screenshot, both monitors side by side, cut in two.
halves() {
  local shot
  shot=$(gnome_screenshot "$1")
  [ -s "$shot" ] || return 1
  /usr/bin/convert "$shot" -crop "${SCREEN_W}x${SCREEN_H}+0+0" +repage "$E2E_OUT/$1-left.png" &&
    /usr/bin/convert "$shot" -crop "${SCREEN_W}x${SCREEN_H}+${SCREEN_W}+0" +repage "$E2E_OUT/$1-right.png"
}
colours() { /usr/bin/convert "$1" -unique-colors -format '%w' info:; }
# "R G B" of the one colour of a picture.
plain() { [ "$(colours "$1")" = 1 ] && pixel "$1" 0 0; }
# The gradient's middle row on the playfield, right of the title.
middle() { pixel "$1" $((SCREEN_W - 40)) $((SCREEN_H / 2)); }
# One monitor shows the playfield, the other its background's middle colour
# alone; PLAY and SIDE are the playfield's half and the cover's side.
PLAY= SIDE=
covered() {
  halves covered || return 1
  local side other c
  for side in left right; do
    other=$([ "$side" = left ] && echo right || echo left)
    PLAY=$E2E_OUT/covered-$other.png SIDE=$side
    c=$(plain "$E2E_OUT/covered-$side.png") || continue
    ! near "$c" "$DESKTOP" 12 && [ "$(colours "$PLAY")" -gt 100 ] && near "$c" "$(middle "$PLAY")" 4 && return 0
  done
  return 1
}
# The desktop's own plain colour, on the monitor without GNOME's top bar.
# The overview, should it still be up, goes at an Escape.
desktop_plain() {
  halves desktop && plain "$E2E_OUT/desktop-right.png" && return 0
  mkey Escape
  return 1
}
wait_until 30 "the plain desktop on the second monitor" desktop_plain
DESKTOP=$(plain "$E2E_OUT/desktop-right.png")
echo "the desktop: $DESKTOP"
env WAYLAND_DEBUG=client "$MIGOTEK_BIN" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
APP_PID=$!
log=$E2E_OUT/app.err
wait_until 60 "one monitor covered in the background's middle colour, the playfield on the other" covered
echo "the cover on the $SIDE: $(plain "$E2E_OUT/covered-$SIDE.png"), the playfield's middle: $(middle "$PLAY")"

# The keyboard is the playfield's, and stays so. (Shown before the
# playfield, the cover may have had it for the moment between.)
surfaces() {
  awk '
    /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/ {
      match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /wl_surface@[0-9]+\)/); surf[xs] = substr($0, RSTART + 11, RLENGTH - 12)
    }
    /get_toplevel\(new id xdg_toplevel@[0-9]+\)/ {
      match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /xdg_toplevel@[0-9]+/); top[substr($0, RSTART + 13, RLENGTH - 13)] = xs
    }
    /xdg_toplevel@[0-9]+\.set_title\("'"$1"'"\)/ {
      match($0, /xdg_toplevel@[0-9]+/); print surf[top[substr($0, RSTART + 13, RLENGTH - 13)]]; exit
    }' "$log"
}
cover=$(surfaces "")
playfield=$(surfaces Migotek)
[ -n "$cover" ] && [ -n "$playfield" ] || fail "the surfaces in the protocol log: cover '$cover', playfield '$playfield'"
last_enter() { grep -oE 'wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+' "$log" | tail -n1 | sed 's/.*wl_surface@//'; }
wait_until 30 "the keyboard on the playfield" bash -c "[ \"\$(grep -oE 'wl_keyboard@[0-9]+\\.enter\\([0-9]+, wl_surface@[0-9]+' '$log' | tail -n1 | sed 's/.*wl_surface@//')\" = $playfield ]"
# A few keys later the keyboard is still where it was, and the pointer,
# pushed far toward the cover as a mouse pushes it, has not entered it.
mkey a
mkey b
# A first small motion: the pointer enters the playfield and is held there,
# locked or confined.
held() { grep -qE 'zwp_locked_pointer_v1@[0-9]+\.locked\(\)|zwp_confined_pointer_v1@[0-9]+\.confined\(\)' "$log"; }
nudge() { held && return 0; mmotion 2 0; return 1; }
wait_until 30 "the pointer held on the playfield" nudge
toward=$([ "$SIDE" = right ] && echo 100 || echo -100)
for _ in $(seq 30); do mmotion "$toward" 0; done
[ "$(last_enter)" = "$playfield" ] || fail "the keyboard went to surface $(last_enter), the cover is $cover"
! grep -qE "wl_pointer@[0-9]+\.enter\([0-9]+, wl_surface@$cover," "$log" || fail "the cover got the pointer"

mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
gone() {
  halves gone || return 1
  local c
  c=$(plain "$E2E_OUT/gone-$SIDE.png") || return 0
  ! near "$c" "$cover_colour" 4
}
cover_colour=$(plain "$E2E_OUT/covered-$SIDE.png")
wait_until 30 "the cover gone with the toy" gone

# The X11 client: the same covers, by another road.
rm -f "$E2E_OUT"/*.png
env -u WAYLAND_DISPLAY "$MIGOTEK_BIN" >"$E2E_OUT/x11.out" 2>"$E2E_OUT/x11.err" &
APP_PID=$!
wait_until 60 "the X11 window" xdotool search --name '^Migotek$'
wait_until 60 "one monitor covered, the playfield on the other, on X11" covered
echo "X11: the cover on the $SIDE: $(plain "$E2E_OUT/covered-$SIDE.png"), the playfield's middle: $(middle "$PLAY")"
playfield_x11=$(xdotool search --name '^Migotek$' | head -n1)
focused_x11() { [ "$(xdotool getwindowfocus)" = "$playfield_x11" ]; }
wait_until 30 "the focus on the playfield, on X11" focused_x11
mkey a
mkey b
# The pointer, pushed far toward the cover as a mouse pushes it, stays on
# the playfield's monitor.
toward=$([ "$SIDE" = right ] && echo 100 || echo -100)
for _ in $(seq 30); do mmotion "$toward" 0; done
pointer_x=$(xdotool getmouselocation --shell | sed -n 's/^X=//p')
low=$([ "$SIDE" = right ] && echo 0 || echo "$SCREEN_W")
[ "$pointer_x" -ge "$low" ] && [ "$pointer_x" -lt $((low + SCREEN_W)) ] ||
  fail "the pointer left the playfield's monitor: x $pointer_x, the cover on the $SIDE"
echo "X11: the pointer at x $pointer_x after the push toward the cover"
focused_x11 || fail "the focus went to $(xdotool getwindowfocus), the playfield is $playfield_x11"
mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE, on X11"
cover_colour=$(plain "$E2E_OUT/covered-$SIDE.png")
wait_until 30 "the cover gone with the toy, on X11" gone
echo "ok"
