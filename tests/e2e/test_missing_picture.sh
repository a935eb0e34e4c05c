#!/usr/bin/env bash
# A picture that cannot be read ends the program: its message box comes up,
# naming the file and the folders searched, and once the box is closed with
# its button the program exits with code 1, a failure to whatever started it.
# So for a deleted picture and for a truncated one; under a Polish locale the
# reader's own line is in Polish.
source "$(dirname "$0")/lib.sh"
locales=${TEST_LOCALES:?}
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
# The program looks for dane/ and locale/ beside itself: give this copy its
# own, with one picture deleted or damaged in each case.
cp "$MIGOTEK_BIN" "$work/migotek"
cp -r "$MIGOTEK_BUILD_DIR/locale" "$work/locale"
mkdir "$work/dane"
fresh_pictures() { rm -f "$work"/dane/*.tga; cp "$MIGOTEK_BUILD_DIR"/dane/*.tga "$work/dane/"; }

start_xvfb

# Starts the copy under LANG=$1 with its output in $E2E_OUT/$2.err, waits for
# its box and sets BOX to the box's line of the window tree.
BOX=
start_to_box() {
  LOCPATH=$locales LANG=$1 "$work/migotek" >"$E2E_OUT/$2.out" 2>"$E2E_OUT/$2.err" &
  APP_PID=$!
  BOX=
  local end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    BOX=$(xwininfo -root -tree | grep '"ERROR"' || true)
    [ -n "$BOX" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "$2: ended without a message box: $(cat "$E2E_OUT/$2.err")"
    sleep 0.1
  done
  [ -n "$BOX" ] || fail "$2: no message box"
  echo "$2: $BOX"
}

# Clicks the box's OK button and checks that the program then ends with 1.
close_box_expect_failure() {
  wait_exit 1
  [ "$EXIT_CODE" = timeout ] || fail "$1: the program did not wait for the box to be closed"
  # "331x100+474+206": the OK button sits centred, 28 px above the box's bottom.
  # A click that comes before the box is ready to take it is lost, so under a
  # loaded machine it is tried again.
  # The box is placed after it is mapped: its place is read afresh each try.
  local geometry w h x y end
  end=$(( $(date +%s) + 60 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    geometry=$(xwininfo -root -tree | grep '"ERROR"' | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1)
    IFS='x+' read -r w h x y <<<"$geometry"
    xdotool mousemove $((x + w / 2)) $((y + h - 28)) click 1
    wait_exit 2
    [ "$EXIT_CODE" = timeout ] || break
  done
  [ "$EXIT_CODE" = 1 ] || fail "$1: exit code after the box: $EXIT_CODE"
}

# 1. A deleted picture.
fresh_pictures
rm "$work/dane/rybki.tga"
start_to_box C.UTF-8 deleted
shot=$(screenshot missing_picture)
echo "screenshot: $shot"
close_box_expect_failure deleted
# A parent who started it from a terminal reads the cause there too.
err=$E2E_OUT/deleted.err
cat "$err"
grep -q "Cannot open the texture! dane/rybki.tga" "$err" || fail "the box's text is not on standard error"
grep -q "cannot load the picture dane/rybki.tga" "$err" || fail "the picture is not named on standard error"
# The box says which file, where it was looked for and what to do about it.
grep -qF "The picture $work/dane/rybki.tga could not be read." "$err" ||
  fail "the message does not give the picture's full path"
grep -qxF "  $work/dane/" "$err" || fail "the message does not name the folder searched"
grep -q "Reinstalling the migotek package" "$err" || fail "the message does not say to reinstall"

# 2. A truncated picture: the reader's own line, in English, then in Polish.
# (The box is closed, not the program ended under it: SDL shows the box from
# a child process of its own.)
fresh_pictures
truncate -s 1000 "$work/dane/rybki.tga"
start_to_box C.UTF-8 truncated-en
close_box_expect_failure truncated-en
cat "$E2E_OUT/truncated-en.err"
english=$(sed -n 's/^migotek: ERROR: //p' "$E2E_OUT/truncated-en.err" | head -1)
[ -n "$english" ] || fail "no reader's line for the truncated picture"
grep -qF "The picture $work/dane/rybki.tga could not be read." "$E2E_OUT/truncated-en.err" ||
  fail "the truncated picture is not named"

start_to_box pl_PL.UTF-8 truncated-pl
close_box_expect_failure truncated-pl
cat "$E2E_OUT/truncated-pl.err"
polish=$(LOCPATH=$locales LANG=pl_PL.UTF-8 TEXTDOMAINDIR="$work/locale" gettext -d migotek "$english")
echo "reader's line: '$english', in Polish '$polish'"
[ "$polish" != "$english" ] || fail "the reader's line '$english' has no Polish translation"
grep -qxF "migotek: ERROR: $polish" "$E2E_OUT/truncated-pl.err" ||
  fail "under pl_PL the reader's line is not in Polish"
echo "ok"
