#!/usr/bin/env bash
# The program installed from the Debian package (unpacked by the package
# test) starts from its desktop entry's command and finds its pictures in
# the installed data folder: the title is drawn, Alt+F4 ends it; it finds
# its translations in the installed locale folder.
source "$(dirname "$0")/lib.sh"
root=${PACKAGE_OUT:?}/root
desktop="$root/usr/share/applications/org.migotek.Migotek.desktop"
[ -f "$desktop" ] || fail "no unpacked package at $root"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
start_xvfb
# As a desktop would run it: the command looked up in PATH, from elsewhere.
cd /
PATH="$root/usr/bin:$PATH" bash -c "exec $exec_line" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
APP_PID=$!
wait_until 60 "the installed program's window" xdotool search --name '^Migotek$'
wait_until 60 "the title drawn from the installed pictures" title_shown
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# It finds its translations in the installed locale folder too.
(unset DISPLAY WAYLAND_DISPLAY; LANGUAGE=pl PATH="$root/usr/bin:$PATH" bash -c "exec $exec_line") \
  >/dev/null 2>"$E2E_OUT/polish.err" || true
cat "$E2E_OUT/polish.err"
grep -q "Nie można otworzyć ekranu" "$E2E_OUT/polish.err" || fail "the installed program found no Polish catalogue"
echo "ok"
