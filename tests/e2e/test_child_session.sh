#!/usr/bin/env bash
# The child's session as a display manager starts it: the installed
# migotek-session runs the toy alone in cage. Cage runs here as a window of
# a headless sway, whose virtual keyboard types standard key codes; cage
# reads them with the layout of the family's keyboard configuration (French
# here), so the keys marked A, Z and M on an AZERTY board pop A, Z and M.
# The toy fills cage's screen, asks it to keep the screen from blanking,
# and Alt+F4 ends the toy, cage and the session with 0.
source "$(dirname "$0")/wayland.sh"
# cage's window fills sway's screen, with no border to shift it.
SWAY_EXTRA='default_border none'
start_sway
start_seat

# Installed as the package installs it, the session's command beside the toy.
root=$E2E_OUT/root
cmake --install "$MIGOTEK_BUILD_DIR" --prefix "$root" >"$E2E_OUT/install.log" 2>&1 ||
  fail "install: $(cat "$E2E_OUT/install.log")"
[ -x "$root/bin/migotek-session" ] || fail "no migotek-session beside the toy"
session_entry=$root/share/wayland-sessions/migotek.desktop
desktop-file-validate "$session_entry" || fail "the session entry does not validate"
grep -q '^Exec=migotek-session$' "$session_entry" || fail "the session entry runs: $(grep '^Exec' "$session_entry")"
chmod -R a+rX "$E2E_OUT"

cat >"$E2E_OUT/keyboard" <<'EOF'
# KEYBOARD CONFIGURATION FILE
XKBMODEL="pc105"
XKBLAYOUT="fr"
XKBVARIANT=""
XKBOPTIONS=""
BACKSPACE="guess"
EOF
# The toy's own protocol log is apart from cage's: cage's goes to the
# session's standard error.
cat >"$E2E_OUT/toy-logged" <<EOF
#!/bin/sh
WAYLAND_DEBUG=client exec "$root/bin/migotek" "\$@" 2>"$E2E_OUT/toy.err"
EOF
chmod 755 "$E2E_OUT/toy-logged"
touch "$E2E_OUT/toy.err"
chown "$SWAY_USER:" "$E2E_OUT/toy.err"

env -i PATH=/usr/bin:/bin HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR/run" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
  LANG=C.UTF-8 WLR_BACKENDS=wayland WLR_RENDERER=pixman MIGOTEK_FULL_RESOLUTION=1 \
  MIGOTEK_KEYBOARD_CONFIG="$E2E_OUT/keyboard" \
  setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups \
  "$root/bin/migotek-session" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
APP_PID=$!
# cage stands between: it takes the session's command as the toy's.
cage_pid() { pgrep -P "$APP_PID" -x cage || { [ "$(cat /proc/$APP_PID/comm 2>/dev/null)" = cage ] && echo "$APP_PID"; }; }
wait_until 60 "cage running" cage_pid
grep -q -- '-d' "/proc/$(cage_pid)/cmdline" || fail "cage without -d: $(tr '\0' ' ' <"/proc/$(cage_pid)/cmdline")"
tr '\0' '\n' <"/proc/$(cage_pid)/environ" | grep -qx 'XKB_DEFAULT_LAYOUT=fr' ||
  fail "cage does not have the family's layout: $(tr '\0' '\n' <"/proc/$(cage_pid)/environ" | grep XKB)"
log=$E2E_OUT/toy.err
wait_until 60 "the toy inside cage" grep -q 'set_app_id("org.migotek.Migotek")' "$log"
wait_until 60 "the title drawn over the whole screen" title_shown
grep -q 'zwp_idle_inhibit_manager_v1@[0-9]*\.create_inhibitor(' "$log" ||
  fail "the toy did not ask cage to keep the screen from blanking"
# The keyboard comes to the toy through sway and cage.
seat key Shift_L
wait_until 60 "the keyboard's focus" grep -q 'wl_keyboard@[0-9]*\.enter(' "$log"

wait_empty_playfield session
empty=$EMPTY
# The letter tool, then rows of letters.
pick_item 115
letters=0
painted() {
  letters=$(changed "$empty" "$(screenshot session-painted)")
  [ "$letters" -gt 20000 ]
}
for row in 1 2 3 4 5 6; do
  paint_stroke 120 $((row * 25 + 60))
  painted && break
done
wait_until 30 "letters to be seen after painting" painted
echo "pixels changed by the painted letters: $letters"

# Named by their US places, as the virtual keyboard's codes are: on AZERTY
# these type every letter but Q, W and M (the keys at US q and w type A and Z).
key b c d e f g h i j k l n o p q r s t u v w x y 0 1 2 3 4 5 6 7 8 9
# What is left moves (letters rock) and particles fade: settled counts.
count() { changed "$empty" "$(screenshot "session-$1")"; }
settled() {
  local prev next
  prev=$(count "$1")
  for _ in $(seq 60); do
    next=$(count "$1")
    [ $(( next > prev ? next - prev : prev - next )) -le $(( prev / 10 + 200 )) ] && { echo "$next"; return; }
    prev=$next
  done
  fail "what is drawn kept changing ($1)"
}
left=$(settled first)
echo "pixels left after the keys of every letter but Q, W, M: $left"
[ "$left" -gt $((letters / 200)) ] || fail "the keys of the other letters popped Q, W and M too"
# US ; is M on AZERTY: the M's go, and with US a and z (Q and W there), all.
key semicolon
after_m=$(settled m)
echo "pixels left after the key marked M: $after_m"
[ "$after_m" -lt $((left * 9 / 10)) ] || fail "the key marked M on an AZERTY board popped no M"
key a z
gone() { [ "$(count gone)" -lt $((letters / 50)) ]; }
wait_until 30 "every letter popped by the keys marked with it" gone

key alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 ended the session with $EXIT_CODE: $(tail -5 "$E2E_OUT/app.err")"
! pgrep -u "$SWAY_USER" -x cage >/dev/null || fail "cage outlived the toy"
echo "ok"
