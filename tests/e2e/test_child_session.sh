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
# The toy's own protocol log is apart from cage's, which goes to the
# session's standard error: the session finds a stand-in beside itself that
# starts the installed toy with its log.
mv "$root/bin/migotek" "$root/bin/migotek-installed"
cat >"$root/bin/migotek" <<EOF
#!/bin/sh
WAYLAND_DEBUG=client exec "$root/bin/migotek-installed" "\$@" 2>"$E2E_OUT/toy.err"
EOF
chmod 755 "$root/bin/migotek"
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
cage=$(cage_pid)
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
count() { changed "$empty" "$(screenshot "session-$1")"; }
# What is left moves (letters rock), popped letters shrink away and their
# particles fade, and a busy machine draws late: a count that has held
# within a tenth for three seconds.
settled() {
  local prev next since=$(date +%s) end=$(( $(date +%s) + 90 ))
  prev=$(count "$1")
  while [ "$(date +%s)" -lt "$end" ]; do
    next=$(count "$1")
    if [ $(( next > prev ? next - prev : prev - next )) -gt $(( prev / 10 + 200 )) ]; then
      since=$(date +%s)
      prev=$next
    elif [ $(( $(date +%s) - since )) -ge 3 ]; then
      echo "$next"
      return
    fi
  done
  fail "what is drawn kept changing ($1)"
}
# The keys are named by their US places, as the virtual keyboard's codes
# are. On AZERTY they type every letter but M (US m types a comma there, and
# US ; types M), so after them only M's stay; with a US layout none would.
# Letters are painted until an M is among them (one in 36 is).
pick_item 115
left=0
for round in $(seq 20); do
  paint_stroke 300 -150
  paint_stroke 250 -100
  key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
  left=$(settled "round-$round")
  [ "$left" -gt 3000 ] && break
done
echo "pixels left after the keys of every letter but M, round $round: $left"
[ "$left" -gt 3000 ] || fail "no letter stayed after the keys of all but M: the keys were read as US keys"
key semicolon
gone() { [ "$(count gone)" -lt 1000 ]; }
wait_until 30 "the M's popped by the key marked M on an AZERTY board" gone

key alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 ended the session with $EXIT_CODE: $(tail -5 "$E2E_OUT/app.err")"
! kill -0 "$cage" 2>/dev/null || fail "cage outlived the toy"
echo "ok"
