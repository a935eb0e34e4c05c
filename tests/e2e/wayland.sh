# Shared helpers for the end-to-end tests under real Wayland compositors:
# sway (headless, run as an unprivileged user, as it refuses root) and GNOME's
# mutter (headless, with its XWayland). Source it from a test script instead
# of lib.sh; it overrides lib.sh's input, probing and screenshots with their
# Wayland counterparts, so the roads of lib.sh work unchanged on sway.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
WL_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")/tools" && pwd)
# Debian's own Python: the D-Bus driver needs python3-gi.
PY=/usr/bin/python3
SWAY_USER=nobody
SWAY_PID= SWAY_DIR= SEAT_PID= SEAT_FD= MUTTER_PID= MUTTER_RUN= KEYS_PID= KEYS_FD= SYSBUS_PID= GNOME_DIR=
VIEW_ID=org.migotek.Migotek
APP_ENV=()
# Other processes of a test, ended with it.
EXTRA_PIDS=()

cleanup_wayland() {
  local p
  for p in "$SEAT_PID" "$KEYS_PID" "${EXTRA_PIDS[@]}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  cleanup
  for p in "$SWAY_PID" "$MUTTER_PID" "$MUTTER_RUN" "$SYSBUS_PID"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  [ -n "$MUTTER_RUN" ] && end_runtime_processes
  [ -n "$SWAY_DIR" ] && rm -rf "$SWAY_DIR" || true
  [ -n "$GNOME_DIR" ] && rm -rf "$GNOME_DIR" || true
}
# What the compositor's session bus started for it (the permission store,
# the accessibility bus): known by the runtime folder in its environment.
end_runtime_processes() {
  local env
  for env in /proc/[0-9]*/environ; do
    { tr '\0' '\n' <"$env"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$E2E_OUT/runtime" &&
      kill "$(basename "$(dirname "$env")")" 2>/dev/null || true
  done
}
trap cleanup_wayland EXIT

# The program's own runtime folder, private to it as a desktop's is; the
# compositor's socket is linked into it, so it connects by the plain name.
app_runtime() {
  export XDG_RUNTIME_DIR="$E2E_OUT/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Starts a headless sway with its own runtime folder and the program's, and
# exports WAYLAND_DISPLAY and SWAYSOCK. Two bindings set marks on the view in
# front, at once and in the order of the keys: Mod4+Return, which the
# shortcuts inhibitor holds back, and Mod4+F12, marked --inhibited.
start_sway() {
  SWAY_DIR=$(mktemp -d /tmp/migotek-sway.XXXXXX)
  chmod 755 "$SWAY_DIR"
  mkdir -m 700 "$SWAY_DIR/run"
  chown "$SWAY_USER:" "$SWAY_DIR/run"
  cat >"$SWAY_DIR/config" <<EOF
xwayland disable
output HEADLESS-1 resolution ${SCREEN_W}x${SCREEN_H} position 0 0
# With no seat section sway 1.7 grants no pointer constraint; with one, it
# grants the shortcuts inhibitor only where that section allows it.
seat * pointer_constraint enable
seat * shortcuts_inhibitor enable
bindsym Mod4+Return mark --add bound
bindsym --inhibited Mod4+F12 mark --add inhibited
${SWAY_EXTRA:-}
EOF
  chmod 644 "$SWAY_DIR/config"
  env -i PATH=/usr/bin:/bin HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR/run" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups \
    sway ${SWAY_FLAGS:-} -c "$SWAY_DIR/config" >"$E2E_OUT/sway.log" 2>&1 &
  SWAY_PID=$!
  local end=$(( $(date +%s) + 60 )) socket= ipc=
  while [ "$(date +%s)" -lt "$end" ]; do
    socket=$(find "$SWAY_DIR/run" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    ipc=$(find "$SWAY_DIR/run" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
    [ -n "$socket" ] && [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_outputs >/dev/null 2>&1 && break
    kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended: $(cat "$E2E_OUT/sway.log")"
    sleep 0.1
  done
  [ -n "$socket" ] && [ -n "$ipc" ] || fail "sway did not come up: $(cat "$E2E_OUT/sway.log")"
  export SWAYSOCK=$ipc WAYLAND_DISPLAY=$socket
  app_runtime
  ln -sfn "$SWAY_DIR/run/$socket" "$XDG_RUNTIME_DIR/$socket"
}

# A keyboard and a mouse on sway's seat for as long as the test runs
# (options of tools/wlseat.py leave one out at first).
start_seat() {
  rm -f "$E2E_OUT/seat.in"
  mkfifo "$E2E_OUT/seat.in"
  "$PY" "$WL_TOOLS/wlseat.py" "$@" <"$E2E_OUT/seat.in" >"$E2E_OUT/seat.out" 2>"$E2E_OUT/seat.err" &
  SEAT_PID=$!
  exec {SEAT_FD}>"$E2E_OUT/seat.in"
  wait_until 30 "the virtual seat" grep -q '^ready$' "$E2E_OUT/seat.out"
}
seat() {
  kill -0 "$SEAT_PID" 2>/dev/null || fail "the virtual seat ended: $(cat "$E2E_OUT/seat.err")"
  echo "$*" >&"$SEAT_FD"
}
# Returns once sway has handled everything sent to the seat before.
seat_sync() {
  local n
  n=$(grep -c '^ok$' "$E2E_OUT/seat.out" || true)
  seat sync
  wait_until 30 "the seat's round trip" bash -c "[ \$(grep -c '^ok\$' '$E2E_OUT/seat.out') -gt $n ]"
}

# A pointer beside the seat's mouse that also points (tools/wlpointer.py),
# for as long as the test runs.
start_pointer() {
  rm -f "$E2E_OUT/pointer.in"
  mkfifo "$E2E_OUT/pointer.in"
  SCREEN_W=$SCREEN_W SCREEN_H=$SCREEN_H "$PY" "$WL_TOOLS/wlpointer.py" <"$E2E_OUT/pointer.in" \
    >"$E2E_OUT/pointer.out" 2>"$E2E_OUT/pointer.err" &
  EXTRA_PIDS+=($!)
  exec {POINTER_FD}>"$E2E_OUT/pointer.in"
  wait_until 30 "the absolute pointer" grep -q '^ready$' "$E2E_OUT/pointer.out"
}
# Sends a line to it and returns once sway has handled it.
point() {
  local n
  n=$(grep -c '^ok$' "$E2E_OUT/pointer.out" || true)
  echo "$*" >&"$POINTER_FD"
  echo sync >&"$POINTER_FD"
  wait_until 30 "sway taking: $*" bash -c "[ \$(grep -c '^ok\$' '$E2E_OUT/pointer.out') -gt $n ]"
}

# The view of the program in sway's tree as JSON (empty when there is none).
sway_view() {
  swaymsg -t get_tree -r | "$PY" -c '
import json, sys
def walk(n):
    if n.get("app_id") == sys.argv[1]:
        yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
for v in walk(json.load(sys.stdin)):
    print(json.dumps(v))' "$VIEW_ID"
}
# Succeeds when a Python expression over the view `v` holds.
view_is() { sway_view | "$PY" -c 'import json, sys; v = json.loads(sys.stdin.readline() or "null"); sys.exit(0 if v and ('"$1"') else 1)'; }
views() { sway_view | wc -l; }

# In a client's protocol log (WAYLAND_DEBUG=client): succeeds once the
# compositor has handled the last request matching PATTERN. A compositor
# handles a client's requests in order, so a frame callback asked for after
# it and answered tells; not every request gets an answer of its own.
request_handled() {
  awk -v pat="$1" '
    $0 ~ pat { seen = 1; id = ""; found = 0; next }
    seen && id == "" && match($0, /frame\(new id wl_callback@[0-9]+\)/) {
      id = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", id); next
    }
    id != "" && index($0, "wl_callback@" id ".done(") { found = 1; seen = 0 }
    END { exit !found }' "$2"
}

# The seat's keyboard as a client's protocol log tells it: "none" on the
# seat, "present" but not yet given to the client, or "entered". A key sent
# before a keyboard that just appeared has entered the client is lost to it.
keyboard_state() {
  awk '
    /wl_seat@[0-9]+\.capabilities\(/ {
      c = $0; sub(/.*capabilities\(/, "", c); kb = int(int(c) / 2) % 2; if (!kb) entered = 0
    }
    /wl_keyboard@[0-9]+\.enter\(/ { entered = 1 }
    END { print !kb ? "none" : entered ? "entered" : "present" }' "$1"
}
keyboard_is() { [ "$(keyboard_state "$2")" = "$1" ]; }

# lib.sh's screen and input, on the Wayland display.
probe() {
  grim -t ppm - | "$PY" -c '
import sys
data = sys.stdin.buffer.read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    fields.append(data[start:pos])
w = int(fields[1]); pixels = data[pos + 1:]
args = [int(a) for a in sys.argv[1:]]
for x, y in zip(args[::2], args[1::2]):
    i = (y * w + x) * 3
    print(pixels[i], pixels[i + 1], pixels[i + 2])' "$@"
}
screenshot() {
  local out="$E2E_OUT/$1.png"
  grim -t png -l 1 "$out"
  echo "$out"
}
move_rel() { seat motion "$1" "$2"; sleep 0.15; }
move_by() {
  local dx=$1 dy=$2 step=20 mx my
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    mx=$(( dx > step ? step : (dx < -step ? -step : dx) ))
    my=$(( dy > step ? step : (dy < -step ? -step : dy) ))
    seat motion "$mx" "$my"
    sleep 0.03
    dx=$(( dx - mx )); dy=$(( dy - my ))
  done
  sleep 0.15
}
button_name() { case $1 in 1) echo left ;; 2) echo middle ;; 3) echo right ;; esac; }
click() { seat button "$(button_name "$1")" press; sleep 0.1; seat button "$(button_name "$1")" release; sleep 0.15; }
press() { seat button "$(button_name "$1")" press; sleep 0.1; }
release() { seat button "$(button_name "$1")" release; sleep 0.1; }
# xdotool's names for the modifiers, as the X11 tests write them.
key_chord() {
  local part out=
  for part in ${1//+/ }; do
    case $part in
      super) part=Super_L ;; alt) part=Alt_L ;; ctrl) part=Control_L ;; shift) part=Shift_L ;;
    esac
    out+=${out:++}$part
  done
  echo "$out"
}
key() { local k; for k in "$@"; do seat key "$(key_chord "$k")"; done; }
paint_stroke() {
  move_by "$1" "$2"
  press 1
  for _ in $(seq 40); do seat motion -4 0; sleep 0.05; done
  release 1
  park
}

# Starts the program on the Wayland display (with the variables in APP_ENV
# added to its environment) and waits for its view and its
# first frame with the pictures loaded: the title.
start_app() {
  local bin=${1:-$MIGOTEK_BIN}
  env "${APP_ENV[@]}" "$bin" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
  APP_PID=$!
  wait_until 60 "the program's view on sway" view_is 'True'
  wait_until 60 "the title drawn" title_shown
}

# Starts a headless mutter with its XWayland, as a GNOME desktop runs them,
# in the program's runtime folder; exports WAYLAND_DISPLAY, DISPLAY,
# XAUTHORITY and the session bus of mutter's D-Bus API.
start_mutter() {
  x11_unix_usable
  app_runtime
  dbus-run-session -- mutter --headless --wayland --virtual-monitor "${SCREEN_W}x${SCREEN_H}" \
    >"$E2E_OUT/mutter.log" 2>&1 &
  MUTTER_RUN=$!
  wait_until 60 "mutter's displays" bash -c "
    grep -q 'Using public X11 display' '$E2E_OUT/mutter.log' && [ -S '$XDG_RUNTIME_DIR/wayland-0' ] &&
    ls '$XDG_RUNTIME_DIR'/.mutter-Xwaylandauth.* && pgrep -P $MUTTER_RUN -x mutter"
  MUTTER_PID=$(pgrep -P "$MUTTER_RUN" -x mutter)
  export WAYLAND_DISPLAY=wayland-0
  export DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$E2E_OUT/mutter.log" | head -n1)
  export XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
  export DBUS_SESSION_BUS_ADDRESS=$(tr '\0' '\n' <"/proc/$MUTTER_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
  wait_until 60 "mutter's X display" xdpyinfo
}

# Mutter starts XWayland only where the X sockets' folder is open to all,
# sticky, as an X server leaves it; another program's X server may have made
# it otherwise.
x11_unix_usable() {
  [ -d /tmp/.X11-unix ] && [ "$(stat -c %a /tmp/.X11-unix)" != 1777 ] && [ "$(id -u)" = 0 ] &&
    chmod 1777 /tmp/.X11-unix || true
}

# GNOME Shell itself, headless, as a GNOME desktop runs it: it asks the parent
# before letting a program keep the keys, and keeps the answer in the
# permission store of its session bus. It needs a system bus for logind,
# which a private bus stands in for. The toy's desktop entry is in its home,
# so that it keeps the answer (not with GNOME_ENTRY=no). Exports what
# start_mutter does, and HOME.
# --unsafe-mode lets the test take screenshots over D-Bus.
start_gnome_shell() {
  x11_unix_usable
  app_runtime
  GNOME_DIR=$(mktemp -d /tmp/migotek-gnome.XXXXXX)
  mkdir -p "$GNOME_DIR/home/.local/share/applications"
  [ "${GNOME_ENTRY:-yes}" = no ] ||
    sed "s#^Exec=.*#Exec=$MIGOTEK_BIN#" "$MIGOTEK_SOURCE_DIR/dist/org.migotek.Migotek.desktop" \
      >"$GNOME_DIR/home/.local/share/applications/org.migotek.Migotek.desktop"
  # Outside the runtime folder's sweep: it outlives a GNOME Shell started afresh.
  env -u XDG_RUNTIME_DIR dbus-daemon --session --nofork --address="unix:path=$GNOME_DIR/system_bus" \
    >"$E2E_OUT/system-bus.log" 2>&1 &
  SYSBUS_PID=$!
  wait_until 30 "the stand-in system bus" test -S "$GNOME_DIR/system_bus"
  # Started beside other tests' X servers, it has been seen to hang at start
  # now and then, waiting for one of its X displays: it is started afresh.
  local attempt end
  for attempt in 1 2 3; do
    env -i PATH=/usr/bin:/bin HOME="$GNOME_DIR/home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" LANG=C.UTF-8 \
      XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME DBUS_SYSTEM_BUS_ADDRESS="unix:path=$GNOME_DIR/system_bus" \
      dbus-run-session -- gnome-shell --headless --wayland --unsafe-mode --virtual-monitor "${SCREEN_W}x${SCREEN_H}" ${GNOME_SHELL_FLAGS:-} \
      >"$E2E_OUT/gnome-shell.$attempt.log" 2>&1 &
    MUTTER_RUN=$!
    end=$(( $(date +%s) + 60 ))
    until grep -q 'GNOME Shell started' "$E2E_OUT/gnome-shell.$attempt.log" || [ "$(date +%s)" -ge "$end" ]; do
      sleep 0.2
    done
    grep -q 'GNOME Shell started' "$E2E_OUT/gnome-shell.$attempt.log" && break
    echo "GNOME Shell did not start in 60 s (attempt $attempt): started again" >&2
    kill "$MUTTER_RUN" 2>/dev/null || true
    end_runtime_processes
    wait "$MUTTER_RUN" 2>/dev/null || true
    rm -f "$XDG_RUNTIME_DIR"/wayland-0 "$XDG_RUNTIME_DIR"/wayland-0.lock
  done
  ln -sf "gnome-shell.$attempt.log" "$E2E_OUT/gnome-shell.log"
  wait_until 1 "GNOME Shell started" grep -q 'GNOME Shell started' "$E2E_OUT/gnome-shell.log"
  MUTTER_PID=$(pgrep -P "$MUTTER_RUN" -x gnome-shell)
  export HOME=$GNOME_DIR/home WAYLAND_DISPLAY=wayland-0
  export DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$E2E_OUT/gnome-shell.log" | head -n1)
  export XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
  export DBUS_SESSION_BUS_ADDRESS=$(tr '\0' '\n' <"/proc/$MUTTER_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
}
# GNOME's stored answer about the toy's keys: DENIED, GRANTED or nothing.
stored_answer() {
  gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.Lookup gnome shortcuts-inhibitor 2>/dev/null |
    sed -n "s/.*'org.migotek.Migotek.desktop': \['\([A-Z]*\)'\].*/\1/p"
}
store_answer() {
  gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.SetPermission gnome true shortcuts-inhibitor \
    org.migotek.Migotek.desktop "['$1']" >/dev/null
}
# The toy on GNOME Shell, its protocol traffic in $E2E_OUT/NAME.err, and what
# the tests of its keys there look for.
launch() {
  local name=$1
  env WAYLAND_DEBUG=client "$MIGOTEK_BIN" >"$E2E_OUT/$name.out" 2>"$E2E_OUT/$name.err" &
  APP_PID=$!
}
enters() { grep -c 'wl_keyboard@[0-9]*\.enter(' "$1" || true; }
leaves() { grep -c 'wl_keyboard@[0-9]*\.leave(' "$1" || true; }
stored_is() { [ "$(stored_answer)" = "$1" ]; }
more() { [ "$("$1" "$2")" -gt "$3" ]; }
# GNOME's question, a dark grey box in the middle of the screen; it takes
# the keyboard without telling the toy.
question_up() {
  local shot px
  shot=$(gnome_screenshot question)
  for px in "$((SCREEN_W / 2 - 220)) $((SCREEN_H / 2 - 85))" "$((SCREEN_W / 2 + 220)) $((SCREEN_H / 2 - 85))" \
            "$((SCREEN_W / 2)) $((SCREEN_H / 2 + 40))"; do
    near "$(pixel "$shot" $px)" "48 48 48" 6 || return 1
  done
}
question_gone() { ! question_up; }
refusal_lines() { grep -c 'Ctrl+Alt+K asks again' "$1" || true; }
# The keys are held by the toy of LOG: Super+H leaves it in front, and a key
# after it reaches it (evdev 30 is A).
keys_held() {
  local left
  left=$(leaves "$1")
  mkey super+h
  mkey a
  wait_until 30 "the key after Super+H reaching the toy" grep -q 'wl_keyboard@[0-9]*\.key(.*, 30, 1)' "$1"
  [ "$(leaves "$1")" = "$left" ] || fail "Super+H took the keyboard from the toy"
}

# A screenshot of GNOME Shell's screen; prints the path.
gnome_screenshot() {
  local out="$E2E_OUT/$1.png"
  rm -f "$out"
  gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
    -m org.gnome.Shell.Screenshot.Screenshot false false "$out" >/dev/null
  echo "$out"
}

# Keys through mutter's RemoteDesktop API, a keyboard that lives as long as
# the test.
start_mutter_keys() {
  rm -f "$E2E_OUT/keys.in"
  mkfifo "$E2E_OUT/keys.in"
  "$PY" "$WL_TOOLS/mutter_keys.py" <"$E2E_OUT/keys.in" >"$E2E_OUT/keys.out" 2>"$E2E_OUT/keys.err" &
  KEYS_PID=$!
  exec {KEYS_FD}>"$E2E_OUT/keys.in"
  wait_until 30 "mutter's remote desktop session" grep -q '^ready$' "$E2E_OUT/keys.out"
}
# Relative pointer motion through the same session.
mmotion() {
  local n
  n=$(grep -c '^ok$' "$E2E_OUT/keys.out" || true)
  echo "motion $1 $2" >&"$KEYS_FD"
  echo sync >&"$KEYS_FD"
  wait_until 30 "mutter taking the motion" bash -c "[ \$(grep -c '^ok\$' '$E2E_OUT/keys.out') -gt $n ]"
}
mkey() {
  local n
  kill -0 "$KEYS_PID" 2>/dev/null || fail "the remote desktop session ended: $(cat "$E2E_OUT/keys.err")"
  n=$(grep -c '^ok$' "$E2E_OUT/keys.out" || true)
  echo "key $(key_chord "$1")" >&"$KEYS_FD"
  echo sync >&"$KEYS_FD"
  # Mutter's taking the key is waited for whatever the toy does with it:
  # Alt+F4 may end the toy before mutter says so.
  local app=$APP_PID
  APP_PID=
  wait_until 30 "mutter taking $1" bash -c "[ \$(grep -c '^ok\$' '$E2E_OUT/keys.out') -gt $n ]"
  APP_PID=$app
}
