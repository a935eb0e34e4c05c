#!/usr/bin/env bash
# The adults' chords in the real window. Ctrl+Alt+P locks the panel: a small
# padlock shows in the corner, the panel shuts and stays shut while the
# pointer sits at the top edge and paints there, and unlocking brings it
# back. Ctrl+Alt+C clears a painted field at once, and the tool paints on.
# MIGOTEK_PANEL_LOCKED=1 starts with the panel locked; a value that is
# neither yes nor no is named on standard error and leaves it unlocked.
source "$(dirname "$0")/lib.sh"

# The fish icon (item 10, world (693, 426)) against the background past the
# row's end at the same height: only an open panel parts them.
panel_pixels() { probe "$(sx 693)" "$(sy 426)" "$(sx 797)" "$(sy 426)"; }
panel_open() { local px; mapfile -t px < <(panel_pixels); ! near "${px[0]}" "${px[1]}" 20; }
panel_shut() { local px; mapfile -t px < <(panel_pixels); near "${px[0]}" "${px[1]}" 6; }
# The padlock's body in the bottom-right corner against the background
# beside it at the same height.
sign_pixels() { probe "$(sx 725)" "$(sy 45)" "$(sx 680)" "$(sy 45)"; }
sign_shown() { local px; mapfile -t px < <(sign_pixels); ! near "${px[0]}" "${px[1]}" 20; }
sign_gone() { local px; mapfile -t px < <(sign_pixels); near "${px[0]}" "${px[1]}" 6; }
# As a hand strikes it: held down a moment.
chord() { xdotool keydown "ctrl+alt+$1"; sleep 0.2; xdotool keyup "ctrl+alt+$1"; sleep 0.1; }

start_xvfb
start_app
wait_empty_playfield chords
empty=$EMPTY

# The ball tool (item 9, x 626), picked at the top edge: the panel is down.
pick_item 313
wait_until 30 "the panel shown" panel_open

# Locked with the pointer still at the top edge: the padlock shows and the
# panel goes up.
chord p
wait_until 30 "the lock's sign" sign_shown
wait_until 30 "the panel shut" panel_shut
screenshot locked >/dev/null
wait_until 30 "the lock's sign gone" sign_gone

# A stroke along the top edge paints balls there, as anywhere else; the
# panel stays shut all the while.
painted=0
balls_below() {
  panel_shut || fail "the locked panel opened"
  painted=$(changed "$empty" "$(screenshot painted-at-top)")
  [ "$painted" -gt 3000 ]
}
press 1
for _ in $(seq 40); do xdotool mousemove_relative -- -4 0; sleep 0.05; done
release 1
click 1
wait_until 30 "balls painted from the top edge" balls_below
echo "painted from the top edge: $painted pixels"
panel_shut || fail "the locked panel opened"

# Unlocked, the pointer at the top edge brings the panel down again.
chord p
wait_until 30 "the panel shown again" panel_open
screenshot unlocked >/dev/null

# The clean slate: every ball goes at once, their splash fades (and the
# parked pointer lets the panel go up, as for the empty field's shot).
park
chord c
cleared() { [ "$(changed "$empty" "$(screenshot cleared)")" -lt 100 ]; }
wait_until 30 "the field cleared" cleared

# The tool is still the balls: a stroke in the field paints them.
paint_stroke 300 -100
again() { [ "$(changed "$empty" "$(screenshot painted-again)")" -gt 3000 ]; }
wait_until 30 "balls painted after the clean slate" again

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# Started locked: the pointer at the top edge all through the title never
# brings the panel down; the chord unlocks it.
MIGOTEK_PANEL_LOCKED=1 start_app
move_by 0 -300
move_by 200 0
wait_title_gone
panel_shut || fail "the panel opened though started locked"
chord p
wait_until 30 "the panel shown once unlocked" panel_open
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
[ ! -s "$E2E_OUT/app.err" ] || fail "standard error: $(cat "$E2E_OUT/app.err")"

# Neither yes nor no: one line names it, and the pointer at the top edge
# brings the panel down once the title has gone.
MIGOTEK_PANEL_LOCKED=maybe start_app
grep -qF "MIGOTEK_PANEL_LOCKED='maybe'" "$E2E_OUT/app.err" || fail "the value is not named: $(cat "$E2E_OUT/app.err")"
[ "$(wc -l <"$E2E_OUT/app.err")" = 1 ] || fail "more than a line: $(cat "$E2E_OUT/app.err")"
move_by 0 -300
wait_title_gone
wait_until 30 "the panel shown, unlocked" panel_open
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
