#!/usr/bin/env bash
# On sway the toy holds the keyboard through the shortcuts inhibitor: a
# binding does not fire while it is in front, and does once the inhibitor is
# lifted; a binding marked --inhibited still fires, so keys reach sway at
# all; Ctrl+Alt+K, which asks for the inhibitor again, changes none of it.
# Alt+Tab stays inside (SDL would minimize a grabbed full-screen
# window), and Alt+F4, which the toy sees itself, ends it with 0.
source "$(dirname "$0")/wayland.sh"
start_sway
start_seat
# The protocol as the toy sees it, on its standard error.
APP_ENV=(WAYLAND_DEBUG=client)
start_app
log=$E2E_OUT/app.err
# Sway 1.7 honours the inhibitor without telling the toy it is active.
wait_until 30 "the shortcuts inhibitor asked for" request_handled 'inhibit_shortcuts\(' "$log"

# Ctrl+Alt+K asks for the inhibitor again (sway keeps no answer to forget):
# the toy lets go of it and asks anew, and holds the keys as before.
key ctrl+alt+k
asked_again() { [ "$(grep -c 'inhibit_shortcuts(' "$log")" -ge 2 ]; }
wait_until 30 "the inhibitor asked for again" asked_again
wait_until 30 "the new request handled" request_handled 'inhibit_shortcuts\(' "$log"

marks() { sway_view | "$PY" -c 'import json, sys; print(" ".join(sorted(json.loads(sys.stdin.readline())["marks"])))'; }
has_mark() { [[ " $(marks) " == *" $1 "* ]]; }
key super+Return alt+Tab super+F12
# Sway handles a seat's keys in order: once the --inhibited binding has
# fired, the keys before it have been taken too.
wait_until 30 "the --inhibited binding" has_mark inhibited
echo "marks while the toy is in front: $(marks)"
! has_mark bound || fail "a binding fired while the toy was in front"
# The toy itself got them.
wait_until 30 "Return reaching the toy" grep -q 'wl_keyboard@[0-9]*\.key(.*, 28, 1)' "$log"
! grep -q 'set_minimized' "$log" || fail "Alt+Tab minimized the toy"

# Lifted through sway: the same binding fires. Sway is told to lift the
# inhibitor there is and to grant no new one: a seat command drops sway
# 1.7's virtual devices from the seat, and a keyboard that comes back gives
# the toy the focus again, which asks anew.
sway_says() { swaymsg "$1" >"$E2E_OUT/swaymsg.out" || fail "sway refused '$1': $(cat "$E2E_OUT/swaymsg.out")"; }
# First, while the toy still holds the inhibitor: lifting none is an error.
sway_says 'seat seat0 shortcuts_inhibitor deactivate'
sway_says 'seat seat0 shortcuts_inhibitor disable'
wait_until 30 "sway dropping the seat's devices" keyboard_is none "$log"
seat keyboard on
seat pointer on
wait_until 30 "the new keyboard entering the toy" keyboard_is entered "$log"
key super+Return
wait_until 30 "the binding once sway grants no inhibitor" has_mark bound
echo "marks after lifting the inhibitor: $(marks)"

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
# The toy took the chord itself: sway asked it to close nothing.
! grep -q 'xdg_toplevel@[0-9]*\.close()' "$log" || fail "sway closed the toy"
echo "ok"
