#!/usr/bin/env bash
# A picture that cannot be read ends the program: its message box comes up,
# naming the file and the folders searched, and once the box is closed with
# its button the program exits with code 0.
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
# The program looks for dane/ beside itself: give this copy all but one.
cp "$MIGOTEK_BIN" "$work/migotek"
mkdir "$work/dane"
cp "$MIGOTEK_BUILD_DIR"/dane/*.tga "$work/dane/"
rm "$work/dane/rybki.tga"

start_xvfb
"$work/migotek" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
APP_PID=$!

box=
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  box=$(xwininfo -root -tree | grep '"ERROR"' || true)
  [ -n "$box" ] && break
  kill -0 "$APP_PID" 2>/dev/null || fail "ended without a message box: $(cat "$E2E_OUT/app.err")"
  sleep 0.1
done
[ -n "$box" ] || fail "no message box"
echo "$box"
shot=$(screenshot missing_picture)
echo "screenshot: $shot"
wait_exit 1
[ "$EXIT_CODE" = timeout ] || fail "the program did not wait for the box to be closed"

# "331x100+474+206": the OK button sits centred, 28 px above the box's bottom.
# A click that comes before the box is ready to take it is lost, so under a
# loaded machine it is tried again.
geometry=$(echo "$box" | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1)
IFS='x+' read -r w h x y <<<"$geometry"
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  xdotool mousemove $((x + w / 2)) $((y + h - 28)) click 1
  wait_exit 2
  [ "$EXIT_CODE" = timeout ] || break
done
[ "$EXIT_CODE" = 0 ] || fail "exit code after the box: $EXIT_CODE"
# A parent who started it from a terminal reads the cause there too.
cat "$E2E_OUT/app.err"
grep -q "Cannot open the texture! dane/rybki.tga" "$E2E_OUT/app.err" || fail "the box's text is not on standard error"
grep -q "cannot load the picture dane/rybki.tga" "$E2E_OUT/app.err" || fail "the picture is not named on standard error"
# The box says which file, where it was looked for and what to do about it.
grep -qF "The picture $work/dane/rybki.tga could not be read." "$E2E_OUT/app.err" ||
  fail "the message does not give the picture's full path"
grep -qxF "  $work/dane/" "$E2E_OUT/app.err" || fail "the message does not name the folder searched"
grep -q "Reinstalling the migotek package" "$E2E_OUT/app.err" || fail "the message does not say to reinstall"
echo "ok"
