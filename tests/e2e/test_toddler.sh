#!/usr/bin/env bash
# Small hands on the real window for 20 seconds: keys mashed (letters, digits,
# Escape, Tab, Alt+Tab, Super, function keys, Ctrl+W, Ctrl+Q), the wheel spun
# hard, every button clicked fast, the pointer flung about. The program must
# still run, still answer the pointer and draw, and end on Alt+F4 with 0.
source "$(dirname "$0")/lib.sh"
start_xvfb
start_app

keys=(a s d f j k l q w e r t y u i o p z x c v b n m 1 2 3 4 5 6 7 8 9 0
      Escape Tab alt+Tab super Super_L F1 F2 F3 F5 F6 F7 F8 F9 F10 F11 F12
      ctrl+w ctrl+q ctrl+c ctrl+z alt+space space Return BackSpace Menu
      KP_1 KP_5 KP_Enter Left Right Up Down Home End)
RANDOM=7
end=$(( $(date +%s) + 20 ))
while [ "$(date +%s)" -lt "$end" ]; do
  batch=()
  for _ in 1 2 3 4 5 6; do batch+=("${keys[RANDOM % ${#keys[@]}]}"); done
  xdotool key --delay 5 "${batch[@]}"
  xdotool mousemove_relative -- $(( RANDOM % 400 - 200 )) $(( RANDOM % 400 - 200 ))
  xdotool click --repeat 8 --delay 5 $(( RANDOM % 2 ? 4 : 5 ))
  xdotool click --repeat 3 --delay 10 $(( RANDOM % 3 + 1 ))
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended under the mashing: $(cat "$E2E_OUT/app.err")"
done
# Whatever was left held is let go.
for b in 1 2 3; do xdotool mouseup "$b"; done
screenshot after-mashing

# Still alive: the pointer opens the background-colour item and picks the
# third preset, and the playfield shows it (see test_panel_colour).
move_by 0 -300
move_by 500 0
move_by -10 0
click 1
move_by -274 35
click 1
within() {
  local got=($1) want=($2) lo=$3 hi=$4 i
  for i in 0 1 2; do
    [ "${got[i]}" -ge $(( want[i] - lo )) ] && [ "${got[i]}" -le $(( want[i] + hi )) ] || return 1
  done
}
# Low in the playfield, where no title and few effects lie, several points:
# most of them must show the preset's gradient.
chosen() {
  local hits=0 px
  while read -r px; do within "$px" "26 102 161" 40 20 && hits=$((hits + 1)); done \
    < <(probe 20 300 600 300 1260 300 20 200 1260 200)
  [ "$hits" -ge 3 ]
}
wait_until 60 "the chosen colour after the mashing" chosen
screenshot colour-after-mashing

key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
