#!/usr/bin/env bash
# On GNOME Shell with no desktop entry of the toy where GNOME finds one (run
# from a build folder, or unpacked somewhere): GNOME then neither keeps nor
# heeds an answer, and asks at every start, over the toy, holding the
# keyboard. A refusal in its store from before is not GNOME's answer for
# this toy: the toy tells none, the question is up, Return allows, the
# keyboard comes back to the toy, and Super+H leaves it in front. Nothing is
# stored. Alt+F4 ends it with 0.
source "$(dirname "$0")/wayland.sh"
GNOME_ENTRY=no start_gnome_shell
start_mutter_keys
store_answer DENIED
# GNOME Shell starts in the overview. The remote desktop's pointer appears
# with its first motion.
mkey Escape
mmotion 5 5

launch unlisted
log=$E2E_OUT/unlisted.err
wait_until 60 "the keyboard's focus" more enters "$log" 0
wait_until 60 "GNOME's question, a refusal stored notwithstanding" question_up
entered=$(enters "$log")
mkey Return
wait_until 30 "the question answered" question_gone
wait_until 30 "the keyboard back with the toy" more enters "$log" "$entered"
stored_is DENIED || fail "GNOME stored an answer for a toy it knows by no entry: $(stored_answer)"
keys_held "$log"
mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
# The toy took its look-up's reply long before it took Alt+F4.
[ "$(refusal_lines "$log")" = 0 ] || fail "a refusal told that GNOME does not heed: $(grep -v '^\[' "$log")"
echo "ok"
