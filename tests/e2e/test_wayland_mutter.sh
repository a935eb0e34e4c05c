#!/usr/bin/env bash
# On GNOME's compositor (mutter, headless, with its XWayland), started with
# both DISPLAY and WAYLAND_DISPLAY set as on a GNOME desktop: the toy is a
# Wayland client under the desktop entry's app id, and Super+H (minimize)
# and Alt+Tab, sent through the compositor as a real keyboard's keys are,
# leave it in front with the keyboard: a key after them still reaches it,
# and Alt+F4 ends it with 0. Forced onto XWayland, it tells the compositor
# that it may grab the keyboard, and Super+H leaves it in front there too,
# while a plain X client beside it is minimized by the same keys.
source "$(dirname "$0")/wayland.sh"
start_mutter
start_mutter_keys

# Runs the program in the background with its output in NAME.out/.err.
# There are no screenshots here: a Wayland client is followed through its
# protocol log, an X client through the X display.
launch() {
  local name=$1
  shift
  env "$@" "$MIGOTEK_BIN" >"$E2E_OUT/$name.out" 2>"$E2E_OUT/$name.err" &
  APP_PID=$!
}

# 1. Native Wayland.
launch wayland WAYLAND_DEBUG=client
log=$E2E_OUT/wayland.err
wait_until 60 "the toplevel under the desktop entry's id" grep -q 'set_app_id("org.migotek.Migotek")' "$log"
# Mutter makes its virtual keyboard at the first key: Shift alone is harmless.
mkey Shift_L
wait_until 60 "the keyboard's focus" grep -q 'wl_keyboard@[0-9]*\.enter(' "$log"
wait_until 60 "the shortcuts inhibitor asked for" request_handled 'inhibit_shortcuts\(' "$log"
mkey super+h
mkey alt+Tab
mkey a
# The key after them arrives (evdev 30 is A), and the toy never left.
wait_until 30 "the key after Super+H reaching the toy" grep -q 'wl_keyboard@[0-9]*\.key(.*, 30, 1)' "$log"
! grep -q 'wl_keyboard@[0-9]*\.leave(' "$log" || fail "the toy lost the keyboard: $(grep -m1 'leave(' "$log")"
! grep -q 'set_minimized' "$log" || fail "Alt+Tab minimized the toy"
mkey alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 on Wayland gave exit code $EXIT_CODE"
! grep -q 'xdg_toplevel@[0-9]*\.close()' "$log" || fail "mutter closed the toy: it did not see Alt+F4 itself"

# 2. A plain X client is minimized by Super+H: the keys do reach mutter's
# shortcuts, so the check below can fail.
xmessage -center "X client" >"$E2E_OUT/xmessage.log" 2>&1 &
EXTRA_PIDS+=($!)
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_until 30 "the X client's window" xdotool search --class xmessage
plain=$(xdotool search --class xmessage | head -n1)
wait_until 30 "the X client in front" focused_on "$plain"
mkey super+h
wait_until 30 "the X client minimized" bash -c "xprop -id $plain WM_STATE | grep -q Iconic"
kill "${EXTRA_PIDS[-1]}"

# 3. The toy forced onto XWayland: Super+H leaves it in front.
launch xwayland SDL_VIDEODRIVER=x11
wait_until 60 "the window on XWayland" xdotool search --name '^Migotek$'
win=$(xdotool search --name '^Migotek$' | head -n1)
xprop -id "$win" WM_CLASS | grep -q '"org.migotek.Migotek", "org.migotek.Migotek"' ||
  fail "X class: $(xprop -id "$win" WM_CLASS)"
wait_until 30 "the toy in front on XWayland" focused_on "$win"
mkey super+h
mkey alt+Tab
[ "$(wm_state "$win")" = Normal ] || fail "Super+H took the toy away on XWayland: $(wm_state "$win")"
# Had the keys taken it away, Alt+F4 would go elsewhere and the toy would stay.
mkey alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 on XWayland gave exit code $EXIT_CODE"
echo "ok"
