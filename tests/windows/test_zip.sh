#!/usr/bin/env bash
# The zip unpacked where a Polish user keeps downloads, a path of letters
# outside ASCII (C:\Użytkownicy\Łucja\Pobrane\Migotek): the program finds its
# pictures and catalogues beside itself there. Its title is English under an
# English locale and Polish under a Polish one, whether the language comes
# from LANG or, as on Windows itself, from the system's language alone. With
# a picture deleted its message box comes up, naming the picture's full
# path, and once the box is closed the program exits with 1.
source "$(dirname "$0")/lib.sh"
[ -f "$ZIP" ] || fail "no zip $ZIP (ninja zip)"

# Wine takes its language, and the character set of the command line, from
# the Unix locale: a Polish one is compiled for the test if the machine has none.
locales="$E2E_OUT/locales"
bash "${MIGOTEK_SOURCE_DIR:?}/tests/e2e/make_locales.sh" "$locales" pl_PL.UTF-8 >/dev/null
export LOCPATH=$locales

start_xvfb
make_prefix

downloads="$(drive_c)/Użytkownicy/Łucja/Pobrane"
mkdir -p "$downloads"
(cd "$downloads" && cmake -E tar xf "$ZIP")
[ "$(ls "$downloads")" = Migotek ] || fail "the zip holds more than the folder Migotek: $(ls "$downloads")"
EXE='C:\Użytkownicy\Łucja\Pobrane\Migotek\migotek.exe'

# Runs the program until its title shows, keeps a shot of the title's lines
# as $E2E_OUT/NAME.mask.png, and ends it with Alt+F4: title_run NAME COMMAND...
# The lines fade after 200 ticks, four seconds: shots are taken until one
# has them, soon after the first frame.
title_run() {
  local name=$1
  shift
  start_app "$@"
  has_lines() {
    title_mask "$(screenshot "title-$name")" "$E2E_OUT/$name.mask.png"
    [ "$(lit "$E2E_OUT/$name.mask.png")" -gt 3000 ]
  }
  wait_until 20 "the title's lines under $name" has_lines
  end_with_alt_f4
  [ "$EXIT_CODE" = 0 ] || fail "$name: Alt+F4 gave exit code $EXIT_CODE, $(windows) windows left"
}

# 1. The title in English, then in Polish.
# Wine's stand-in for the call that keeps the computer awake names each
# state asked for (ES_CONTINUOUS 0x80000000, ES_SYSTEM_REQUIRED 1,
# ES_DISPLAY_REQUIRED 2): the display's for the whole run, the system's as
# well while the toy is in front.
WINEDEBUG=warn+ntdll MIGOTEK_FRAME_STATS=1 title_run english "$EXE"
grep -q 'NtSetThreadExecutionState (0x80000002,' "$E2E_OUT/app.err" || fail "the display is not kept on"
grep -q 'NtSetThreadExecutionState (0x80000001,' "$E2E_OUT/app.err" || fail "the computer is not kept awake in front"
# Wine's OpenGL has shaders, so the frames are drawn through them; asked
# to, the toy draws the same title through the fixed-function pipeline.
grep -q 'migotek: drawing: shaders, OpenGL' "$E2E_OUT/app.err" || fail "not drawn with shaders: $(grep drawing "$E2E_OUT/app.err")"
MIGOTEK_FIXED_FUNCTION=1 MIGOTEK_FRAME_STATS=1 title_run fixed "$EXE"
grep -q 'migotek: drawing: fixed-function, OpenGL' "$E2E_OUT/app.err" || fail "not drawn fixed-function: $(grep drawing "$E2E_OUT/app.err")"
fixed_apart=$(differ "$E2E_OUT/fixed.mask.png" "$E2E_OUT/english.mask.png")
echo "title drawn fixed-function: $fixed_apart px from the one drawn with shaders"
[ "$fixed_apart" -lt $(( $(lit "$E2E_OUT/english.mask.png") / 20 )) ] || fail "the fixed-function title differs"
LANG=pl_PL.UTF-8 title_run polish "$EXE"
english_lit=$(lit "$E2E_OUT/english.mask.png")
polish_lit=$(lit "$E2E_OUT/polish.mask.png")
apart=$(differ "$E2E_OUT/english.mask.png" "$E2E_OUT/polish.mask.png")
echo "title: English $english_lit px, Polish $polish_lit px, $apart px apart"
[ "$apart" -gt $((polish_lit / 2)) ] || fail "the Polish title looks like the English one: no catalogue found"

# 2. Windows sets no LANG: the language is the system's. cmd takes LANG
# out of the program's environment, Wine's language stays Polish.
LANG=pl_PL.UTF-8 run_wine environment 60 wine cmd /c 'set LANG=& set'
[ "$RC" = 0 ] || fail "cmd: exit code $RC"
! grep -q '^LANG=' "$E2E_OUT/environment.out" || fail "cmd did not take LANG out"
LANG=pl_PL.UTF-8 title_run system cmd /c "set LANG=& $EXE"
own=$(differ "$E2E_OUT/system.mask.png" "$E2E_OUT/polish.mask.png")
echo "title by the system's language: $own px from the Polish one"
# Glyph edges over the turning star may come out a little differently.
[ "$own" -lt $((polish_lit / 20)) ] || fail "under a Polish system without LANG the title is not Polish"

# 3. A picture deleted: the box, then exit code 1.
rm "$downloads/Migotek/dane/rybki.tga"
wine "$EXE" >"$E2E_OUT/box.out" 2>"$E2E_OUT/box.err" &
APP_PID=$!
box() { xdotool search --onlyvisible --name '^ERROR$'; }
wait_until 60 "the message box" box
# Drawn, and in front: a box's face is light, where a box left unpainted
# or under the full-screen window would be dark.
box_drawn() {
  local shot light
  shot=$(screenshot box)
  light=$(/usr/bin/convert "$shot" -colorspace gray -threshold 80% -format '%[fx:int(mean*w*h)]' info:)
  [ "$light" -gt 20000 ]
}
wait_until 30 "the box drawn in front" box_drawn
echo "box: $E2E_OUT/box.png"
wait_exit 1
[ "$EXIT_CODE" = timeout ] || fail "the program did not wait for its box to be closed (exit code $EXIT_CODE)"
# Return is its button. A key that comes before the box takes keys is lost:
# it is pressed again until the program ends.
end=$(( $(date +%s) + 60 ))
while [ "$(date +%s)" -lt "$end" ]; do
  key Return
  wait_exit 2
  [ "$EXIT_CODE" = timeout ] || break
done
[ "$EXIT_CODE" = 1 ] || fail "exit code after the box: $EXIT_CODE"
# The C library's text mode ends its lines with CR LF.
tr -d '\r' <"$E2E_OUT/box.err" >"$E2E_OUT/box.txt"
cat "$E2E_OUT/box.txt"
grep -qxF 'The picture C:\Użytkownicy\Łucja\Pobrane\Migotek\dane\rybki.tga could not be read.' "$E2E_OUT/box.txt" ||
  fail "the message does not give the picture's full path"
grep -qxF '  C:\Użytkownicy\Łucja\Pobrane\Migotek\dane\' "$E2E_OUT/box.txt" ||
  fail "the message does not name the folder searched"
echo "ok"
