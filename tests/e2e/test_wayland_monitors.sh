#!/usr/bin/env bash
# On sway with two monitors side by side: the playfield fills the first, and
# the second shows a plain window of the background's colour, which takes
# neither the focus nor the pointer, and follows the colour chosen. A third
# monitor plugged in while the toy runs is covered. When the toy ends, every
# window of it goes. (Sway 1.7 cannot unplug a headless output: disabled, it
# stays announced to clients.)
source "$(dirname "$0")/wayland.sh"

SWAY_EXTRA="output HEADLESS-2 resolution ${SCREEN_W}x${SCREEN_H} position $SCREEN_W 0
output HEADLESS-3 resolution 1024x768 position $((2 * SCREEN_W)) 0"
# A full-screen view sway scans out straight to a headless output is missed
# by its screenshots, which then show the output's last picture of its own.
SWAY_FLAGS="-D noscanout"
start_sway
swaymsg create_output >/dev/null
two_outputs() { [ "$(swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-')" = 2 ]; }
wait_until 30 "the second output" two_outputs
start_seat
APP_ENV=(WAYLAND_DEBUG=client)
start_app
log=$E2E_OUT/app.err

# The toy's views, one line each: output, title, focused, fullscreen, rect.
toy_views() {
  swaymsg -t get_tree -r | "$PY" -c '
import json, sys
def walk(n, output):
    if n.get("type") == "output":
        output = n["name"]
    if n.get("app_id") == sys.argv[1]:
        r = n["rect"]
        print(output, repr(n.get("name") or ""), n["focused"], n["fullscreen_mode"], r["x"], r["y"], r["width"], r["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c, output)
walk(json.load(sys.stdin), None)' "$VIEW_ID"
}
view_on() { toy_views | awk -v o="$1" '$1 == o'; }
has_view() { toy_views >"$E2E_OUT/views"; grep -q "$1" "$E2E_OUT/views"; }
# A cover: untitled, not focused, full screen over the whole output.
covered() {
  local v=($(view_on "$1")) w=$2 h=$3
  [ "${#v[@]}" = 8 ] && [ "${v[1]}" = "''" ] && [ "${v[2]}" = False ] && [ "${v[3]}" = 1 ] &&
    [ "${v[6]}" = "$w" ] && [ "${v[7]}" = "$h" ]
}
playfield_on() {
  local v=($(view_on "$1"))
  [ "${#v[@]}" = 8 ] && [ "${v[1]}" = "'Migotek'" ] && [ "${v[3]}" = 1 ]
}
# One colour over the whole output's picture, printed as "R G B".
plain_colour() {
  grim -o "$1" -t ppm - | "$PY" -c '
import sys
data = sys.stdin.buffer.read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    fields.append(data[start:pos])
pixels = data[pos + 1:]
first = pixels[:3]
if pixels != first * (len(pixels) // 3):
    sys.exit(1)
print(first[0], first[1], first[2])'
}
shows_plain() { plain_colour "$1" >/dev/null; }
not_plain() { ! shows_plain "$1"; }
# The gradient's middle row on the playfield, right of the title: the
# colour a cover shows.
middle_colour() { grim -o "$1" -t png - | /usr/bin/convert png:- -format "%[fx:int(255*p{$((SCREEN_W - 40)),$((SCREEN_H / 2))}.r+0.5)] %[fx:int(255*p{$((SCREEN_W - 40)),$((SCREEN_H / 2))}.g+0.5)] %[fx:int(255*p{$((SCREEN_W - 40)),$((SCREEN_H / 2))}.b+0.5)]" info:; }
cover_matches() { near "$(plain_colour HEADLESS-2)" "$(middle_colour HEADLESS-1)" 4; }
shoot() { grim -o "$1" "$E2E_OUT/$2.png"; echo "$E2E_OUT/$2.png"; }

# 1. Two outputs: the playfield on the first, in front; a cover on the second.
wait_until 30 "the playfield on the first output" playfield_on HEADLESS-1
wait_until 30 "the second output covered" covered HEADLESS-2 "$SCREEN_W" "$SCREEN_H"
echo "views: $(toy_views | tr '\n' ';')"
has_view "^HEADLESS-1 'Migotek' True 1 " || fail "the playfield is not in front: $(toy_views)"
! shows_plain HEADLESS-1 || fail "the playfield shows one colour: $(shoot HEADLESS-1 playfield)"
wait_until 10 "the cover in the background's middle colour" cover_matches
shoot HEADLESS-1 two-playfield >/dev/null
shoot HEADLESS-2 two-cover >/dev/null
echo "cover: $(plain_colour HEADLESS-2), the playfield's middle: $(middle_colour HEADLESS-1)"

# The cover's surface, from the protocol log: the toplevel titled "".
cover_surface=$(awk '
  /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/ {
    match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
    match($0, /wl_surface@[0-9]+\)/); surf[xs] = substr($0, RSTART + 11, RLENGTH - 12)
  }
  /get_toplevel\(new id xdg_toplevel@[0-9]+\)/ {
    match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
    match($0, /xdg_toplevel@[0-9]+/); top[substr($0, RSTART + 13, RLENGTH - 13)] = xs
  }
  /xdg_toplevel@[0-9]+\.set_title\(""\)/ {
    match($0, /xdg_toplevel@[0-9]+/); print surf[top[substr($0, RSTART + 13, RLENGTH - 13)]]; exit
  }' "$log")
[ -n "$cover_surface" ] || fail "no cover's surface in the protocol log"
entered() { grep -cE "wl_(pointer|keyboard)@[0-9]+\.enter\([0-9]+, wl_surface@$cover_surface," "$log" || true; }

# 2. The pointer, flung far toward the second output, stays on the first:
# it never enters the cover, which never has the keyboard either.
motions() { grep -c 'zwp_relative_pointer_v1@[0-9]*\.relative_motion(' "$log" || true; }
seen=$(motions)
for _ in $(seq 40); do seat motion 100 10; done
seat_sync
wait_until 10 "the toy reading the motion" bash -c "[ \$(grep -c 'zwp_relative_pointer_v1@[0-9]*\.relative_motion(' '$log') -ge $((seen + 40)) ]"
[ "$(entered)" = 0 ] || fail "the pointer or the keyboard entered the cover: $(grep "wl_surface@$cover_surface," "$log" | grep enter)"
has_view "^HEADLESS-1 'Migotek' True " || fail "the playfield lost the focus: $(toy_views)"
shows_plain HEADLESS-2 || fail "the cover shows more than its colour: $(shoot HEADLESS-2 cover-after-motion)"

# 3. Another background colour chosen on the panel: the cover follows. The
# pointer up against the top edge, then the right edge, and back 10 counts
# is on item 11, the background colour; then option 3 in its row.
before=$(plain_colour HEADLESS-2)
move_by 0 -300
move_by 500 0
move_by -10 0
click 1
move_by -274 35
click 1
changed_colour() { ! near "$(plain_colour HEADLESS-2)" "$before" 4; }
wait_until 30 "the cover in the new colour" changed_colour
wait_until 10 "the cover in the new background's middle colour" cover_matches
echo "cover after the colour chosen: $(plain_colour HEADLESS-2) (was $before)"

# 4. A third output plugged in: covered, the focus kept.
colour=$(plain_colour HEADLESS-2)
t0=$(date +%s%N)
swaymsg create_output >/dev/null
third_covered() { near "$(plain_colour HEADLESS-3)" "$colour" 0; }
wait_until 10 "the third output covered" third_covered
t1=$(date +%s%N)
covered HEADLESS-3 1024 768 || fail "the third output's cover: $(toy_views)"
echo "third output covered $(( (t1 - t0) / 1000000 )) ms after it was created"
# The toy's own part, from its protocol log: the output announced, the
# cover's first picture given.
from=$(grep -n 'wl_registry@[0-9]*\.global([0-9]*, "wl_output"' "$log" | tail -n1 | cut -d: -f1)
# (awk reads the log itself: a pipe into it would break when it stops
# reading early, the toy still writing.)
awk -v from="$from" '
  function stamp() { match($0, /[0-9]+\.[0-9]+\]/); return substr($0, RSTART, RLENGTH - 1) + 0 }
  NR < from { next }
  NR == from { announced = stamp() }
  surface == "" && match($0, /create_surface\(new id wl_surface@[0-9]+\)/) { surface = substr($0, RSTART + 33, RLENGTH - 34) }
  surface != "" && index($0, "-> wl_surface@" surface ".attach(wl_buffer") {
    printf "the toy: the cover'"'"'s first picture %.0f ms after the output was announced\n", stamp() - announced; exit
  }' "$log"
shoot HEADLESS-3 third-cover >/dev/null
has_view "^HEADLESS-1 'Migotek' True " || fail "a new cover took the focus: $(toy_views)"
[ "$(entered)" = 0 ] || fail "a cover got the pointer or the keyboard"

# 5. Alt+F4: every window of the toy goes.
count() { [ "$(toy_views | wc -l)" = "$1" ]; }
key alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
wait_until 10 "every window of the toy gone" count 0
echo "ok"
