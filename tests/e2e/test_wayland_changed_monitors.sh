#!/usr/bin/env bash
# On sway with seven monitors, five of them changed together (another
# resolution at the same moment, as a desktop's display settings apply
# them): every monitor but the playfield's is soon covered again, each by
# one full-screen cover of its new size, and no cover is left anywhere
# else; the playfield stays full screen in front. And back again. A cover
# the desktop takes out of full screen, or moves to another output, is put
# right too. Nothing is said about a monitor left uncovered. Alt+F4 ends
# the toy and every window of it goes.
source "$(dirname "$0")/wayland.sh"

OUTPUTS=7
# A full-screen view sway scans out straight to a headless output is missed
# by its screenshots, which then show the output's last picture of its own.
SWAY_FLAGS="-D noscanout"
start_sway
for _ in $(seq 2 "$OUTPUTS"); do swaymsg create_output >/dev/null; done
all_outputs() { [ "$(swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-')" = "$OUTPUTS" ]; }
wait_until 30 "$OUTPUTS outputs" all_outputs
start_seat
start_app

# What sway says, read straight off its socket over and over by one
# process (each look takes a few milliseconds, so the time it measures is
# the desktop's and the toy's, not the test's): every output but the
# playfield's has exactly one view of the toy, an untitled full-screen cover
# of its size, and there is no view of the toy anywhere else; the playfield
# fills HEADLESS-1 in front. `look` says what is wrong once; `wait SINCE
# LIMIT` waits up to LIMIT seconds for all to be right and prints the
# milliseconds since SINCE (nanoseconds since the epoch); `hold SECONDS`
# fails at the first look that finds anything wrong.
cat >"$E2E_OUT/covers.py" <<'PY'
import json, os, socket, struct, sys, time

def ask(kind):
    s = socket.socket(socket.AF_UNIX)
    s.connect(os.environ["SWAYSOCK"])
    s.sendall(b"i3-ipc" + struct.pack("=II", 0, kind))
    def read(n):
        data = b""
        while len(data) < n:
            data += s.recv(n - len(data))
        return data
    length, _ = struct.unpack("=II", read(14)[6:])
    reply = json.loads(read(length))
    s.close()
    return reply

def wrong(app):
    sizes = {o["name"]: (o["rect"]["width"], o["rect"]["height"]) for o in ask(3)}
    views = []
    def walk(n, output):
        if n.get("type") == "output":
            output = n["name"]
        if n.get("app_id") == app:
            views.append((output, n.get("name") or "", n["focused"], n["fullscreen_mode"], n["rect"]["width"], n["rect"]["height"]))
        for c in n.get("nodes", []) + n.get("floating_nodes", []):
            walk(c, output)
    walk(ask(4), None)
    said = []
    if not any(v[0] == "HEADLESS-1" and v[1] == "Migotek" and v[2] and v[3] == 1 for v in views):
        said.append("the playfield not full screen in front")
    for name, (w, h) in sorted(sizes.items()):
        if name == "HEADLESS-1":
            continue
        on = [v for v in views if v[0] == name]
        if on != [(name, "", False, 1, w, h)]:
            said.append("%s (%dx%d): %s" % (name, w, h, on or "uncovered"))
    if len(views) != len(sizes):
        said.append("%d views of the toy: %s" % (len(views), views))
    return said

app, mode = sys.argv[1], sys.argv[2]
if mode == "look":
    said = wrong(app)
    print("; ".join(said))
    sys.exit(1 if said else 0)
if mode == "wait":
    since, end = int(sys.argv[3]), time.monotonic() + float(sys.argv[4])
    while wrong(app):
        if time.monotonic() > end:
            sys.exit("still not covered: " + "; ".join(wrong(app)))
        time.sleep(0.01)
    print((time.time_ns() - since) // 1000000)
if mode == "hold":
    end, looks = time.monotonic() + float(sys.argv[3]), 0
    while time.monotonic() < end:
        said = wrong(app)
        if said:
            sys.exit("; ".join(said))
        looks += 1
        time.sleep(0.05)
    print(looks)
PY
covers() { "$PY" "$E2E_OUT/covers.py" "$VIEW_ID" "$@"; }
all_covered() { covers look; }
wait_until 30 "every other output covered" all_covered

# Five outputs to another size in one command, then back: each time every
# output is covered again, and stays so while the toy looks at the monitors
# several times (it does so about once a second).
changed=(HEADLESS-3 HEADLESS-4 HEADLESS-5 HEADLESS-6 HEADLESS-7)
for size in 800x600 "${SCREEN_W}x$SCREEN_H"; do
  command=
  for o in "${changed[@]}"; do command+="${command:+, }output $o resolution $size"; done
  t0=$(date +%s%N)
  swaymsg "$command" >/dev/null
  ms=$(covers wait "$t0" 30 2>&1) || fail "after five outputs changed to $size: $ms"
  echo "five outputs to $size: all covered again $ms ms after the change"
  looks=$(covers hold 4 2>&1) || fail "after five outputs changed to $size, in the next 4 s: $looks"
  echo "and still so at each of $looks looks in the next 4 s"
done
# What else the desktop may do to a cover: take its full screen away, or
# move it to another output. Either is put right.
cover_on() {
  swaymsg -t get_tree -r | "$PY" -c '
import json, sys
def walk(n, output):
    if n.get("type") == "output":
        output = n["name"]
    if n.get("app_id") == sys.argv[1] and output == sys.argv[2]:
        print(n["id"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c, output)
walk(json.load(sys.stdin), None)' "$VIEW_ID" "$1"
}
for move in "fullscreen disable" "move container to output HEADLESS-2"; do
  id=$(cover_on HEADLESS-5)
  [ -n "$id" ] || fail "no cover on HEADLESS-5"
  t0=$(date +%s%N)
  swaymsg "[con_id=$id] $move" >/dev/null
  ms=$(covers wait "$t0" 30 2>&1) || fail "after sway's $move on a cover: $ms"
  echo "a cover taken out of place ($move): all covered again $ms ms after"
  looks=$(covers hold 3 2>&1) || fail "after sway's $move on a cover, in the next 3 s: $looks"
done
! grep -q "uncovered" "$E2E_OUT/app.err" || fail "a monitor was said to stay uncovered: $(grep uncovered "$E2E_OUT/app.err")"

count() { [ "$(views)" = "$1" ]; }
key alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
wait_until 10 "every window of the toy gone" count 0
echo "ok"
