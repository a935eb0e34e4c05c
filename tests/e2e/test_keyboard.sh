#!/usr/bin/env bash
# While the toy is in front, key presses stay inside it: a desktop's
# shortcuts (passive grabs on the root window, as for Super or Alt+Tab)
# receive nothing; Alt+F4 still ends the toy, and afterwards the keys reach
# the desktop again.
source "$(dirname "$0")/lib.sh"
WATCH_PID=
trap '[ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null; cleanup' EXIT
start_xvfb
keys="$E2E_OUT/keys.txt"
"$XKEYWATCH" >"$keys" 2>&1 &
WATCH_PID=$!
wait_until 10 "the key watcher ready" grep -q '^ready$' "$keys"

# Without the toy the desktop sees them: the check below can fail.
key super alt+Tab
wait_until 10 "the desktop's keys without the toy" grep -q 'press Tab' "$keys"
before=$(wc -l <"$keys")

start_app
# Ctrl+Alt+K asks for the grab again: the keys after it are held all the same.
key ctrl+alt+k super alt+Tab ctrl+alt+Left Escape super+Tab
# The toy itself still gets the keys: Alt+F4 ends it.
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 under the keyboard grab gave exit code $EXIT_CODE"

# The X server handles key events in order: once this one has arrived,
# everything sent while the toy ran has been delivered too. Sent until it
# arrives: the focus comes back to the desktop a moment after the window goes.
wait_until 10 "Escape after the toy ended" bash -c "xdotool key Escape; grep -q 'press Escape' '$keys'"
escaped=$(tail -n +"$((before + 1))" "$keys" | sort -u)
echo "received after the baseline:"; echo "$escaped"
[ "$escaped" = "press Escape" ] || fail "keys escaped the toy: $escaped"
echo "ok"
