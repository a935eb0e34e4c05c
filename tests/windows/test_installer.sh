#!/usr/bin/env bash
# The installer as a parent runs it, silently: the program lands in Program
# Files with everything the zip holds, a Start-menu link starts it, and it
# plays (the title, painting letters, their keys popping them, one copy at a
# time, Alt+F4 ending it with 0); its command line answers as documented;
# the uninstaller takes out exactly what was put in: the folder, the link and
# the entry in the installed programs go, a user's own file stays.
source "$(dirname "$0")/lib.sh"
[ -f "$INSTALLER" ] || fail "no installer $INSTALLER (ninja installer)"
[ -f "$ZIP" ] || fail "no zip $ZIP (ninja zip)"

KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Migotek'
DIR="$(drive_c)/Program Files/Migotek"
EXE="$PROGRAM_FILES_WIN\\Migotek\\migotek.exe"
UNINSTALLER="$PROGRAM_FILES_WIN\\Migotek\\uninstall.exe"
LINK_WIN='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Migotek.lnk'
LINK="$(drive_c)/ProgramData/Microsoft/Windows/Start Menu/Programs/Migotek.lnk"

start_xvfb
make_prefix

# 1. The silent install.
install() {
  run_wine install 120 wine "$INSTALLER" /S
  [ "$RC" = 0 ] || fail "the installer ended with $RC: $(cat "$E2E_OUT/install.err")"
}
install
# The same files as the zip's Migotek folder, and the uninstaller.
(cd "$DIR" && find . -type f | sed 's|^\./||' | sort) >"$E2E_OUT/installed.txt"
{ cmake -E tar tf "$ZIP" | sed -n 's|^Migotek/\(.*[^/]\)$|\1|p'; echo uninstall.exe; } | sort >"$E2E_OUT/zipped.txt"
diff "$E2E_OUT/zipped.txt" "$E2E_OUT/installed.txt" || fail "the installed files are not the zip's"
grep -qx 'dane/font.tga' "$E2E_OUT/installed.txt" || fail "no pictures installed"
grep -qx 'locale/pl/LC_MESSAGES/migotek.mo' "$E2E_OUT/installed.txt" || fail "no Polish catalogue installed"
[ -f "$LINK" ] || fail "no Start-menu link $LINK"

# The entry in the list of installed programs.
wine reg query "$KEY" 2>"$E2E_OUT/reg.err" | tr -d '\r' >"$E2E_OUT/key.txt" || fail "no uninstall key: $(cat "$E2E_OUT/reg.err")"
cat "$E2E_OUT/key.txt"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" "$E2E_OUT/key.txt"; }
[ "$(value DisplayName)" = Migotek ] || fail "DisplayName '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion '$(value DisplayVersion)'"
[ "$(value Publisher)" = "The Migotek developers" ] || fail "Publisher '$(value Publisher)'"
[ "$(value DisplayIcon)" = "$EXE,0" ] || fail "DisplayIcon '$(value DisplayIcon)'"
[ "$(value InstallLocation)" = "$PROGRAM_FILES_WIN\\Migotek" ] || fail "InstallLocation '$(value InstallLocation)'"
[ "$(value UninstallString)" = "\"$UNINSTALLER\"" ] || fail "UninstallString '$(value UninstallString)'"
[ "$(value QuietUninstallString)" = "\"$UNINSTALLER\" /S" ] || fail "QuietUninstallString '$(value QuietUninstallString)'"
[ "$(value NoModify)" = 0x1 ] && [ "$(value NoRepair)" = 0x1 ] || fail "NoModify, NoRepair not set"
size=$(value EstimatedSize)
# In KB: about the program, SDL and the pictures.
[ $((size)) -gt 1000 ] || fail "EstimatedSize '$size'"
# Explorer shows the version from the program's own resource.
strings -el "$DIR/migotek.exe" | grep -A1 -x ProductVersion | grep -qx "$VERSION" ||
  fail "no version $VERSION in migotek.exe's resource"
# The manifest, as Windows reads it from the program: run as the user, per
# monitor DPI, Windows 7 to 11, common controls 6, UTF-8 as the code page.
python3 "$(dirname "$0")/read-manifest.py" "$DIR/migotek.exe" >"$E2E_OUT/manifest.txt" ||
  fail "no manifest in migotek.exe"
cat "$E2E_OUT/manifest.txt"
for fact in 'executionLevel asInvoker' 'dpiAware true/pm' 'dpiAwareness PerMonitorV2, PerMonitor' \
    'activeCodePage UTF-8' 'dependency Microsoft.Windows.Common-Controls 6.0.0.0' \
    'supportedOS {35138b9a-5d96-4fbd-8e2d-a2440225f93a}' 'supportedOS {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
    'supportedOS {1f676c76-80e1-4239-95bb-83d0f6d0da78}' 'supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
  grep -qxF "$fact" "$E2E_OUT/manifest.txt" || fail "the manifest lacks: $fact"
done

# 2. The command line, answered without a window.
run_wine version 60 wine "$EXE" --version
[ "$RC" = 0 ] && [ "$(tr -d '\r' <"$E2E_OUT/version.out")" = "migotek $VERSION" ] ||
  fail "--version: exit code $RC, said '$(cat "$E2E_OUT/version.out")'"
run_wine help 60 wine "$EXE" --help
[ "$RC" = 0 ] && grep -q '^Usage: migotek' "$E2E_OUT/help.out" || fail "--help: exit code $RC"
# Polish into a pipe: its UTF-8 bytes.
run_wine help-pl 60 env LANG=C.UTF-8 LC_MESSAGES=pl_PL.UTF-8 wine "$EXE" --help
[ "$RC" = 0 ] && grep -q '^Użycie: migotek' "$E2E_OUT/help-pl.out" || fail "--help in Polish into a pipe: $(head -n1 "$E2E_OUT/help-pl.out")"
# Polish in a console whose code page is a Polish Windows' (852), through a
# terminal of its own: Wine's console shows what the program wrote as
# characters, in the terminal's UTF-8.
cat >"$E2E_OUT/console.sh" <<'EOF'
#!/bin/sh
exec wine cmd /c 'chcp 852 >nul & cd /d %ProgramFiles%\Migotek & migotek.exe --help'
EOF
env LANG=C.UTF-8 LC_MESSAGES=pl_PL.UTF-8 timeout -k 5 60 script -qec "sh '$E2E_OUT/console.sh'" /dev/null \
  </dev/null >"$E2E_OUT/console.out" 2>&1 || fail "--help in a console: exit code $?: $(cat "$E2E_OUT/console.out")"
grep -q 'Użycie: migotek' "$E2E_OUT/console.out" || fail "--help in a console: $(head -n2 "$E2E_OUT/console.out")"
grep -q 'pokazuje wersję i kończy' "$E2E_OUT/console.out" || fail "--help in a console ends: $(tail -n2 "$E2E_OUT/console.out")"
run_wine unknown 60 wine "$EXE" --frobnicate
[ "$RC" = 2 ] || fail "an unknown option: exit code $RC"
grep -q -- '--frobnicate' "$E2E_OUT/unknown.err" || fail "an unknown option is not named: $(cat "$E2E_OUT/unknown.err")"
[ "$(windows)" = 0 ] || fail "a window from the command line"

# 3. Started from the Start menu, as a parent would. (Wine's start does not
# wait for a program behind a link: its window is waited for instead.)
run_wine link 60 wine start "$LINK_WIN"
[ "$RC" = 0 ] || fail "starting the link: exit code $RC: $(cat "$E2E_OUT/link.err")"
window_count() { [ "$(windows)" = "$1" ]; }
wait_until 60 "the window from the link" window_count 1
wait_until 60 "the title from the link" title_shown
echo "title: $(screenshot title-from-link)"
# Its process, found by its prefix, must end with the window, or it would
# hold the one-copy lock.
own_copies() {
  local pid
  for pid in $(pgrep -f 'migotek\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
no_copy() { [ -z "$(own_copies)" ]; }
! no_copy || fail "the program from the link is not among the processes"
end_with_alt_f4
[ "$EXIT_CODE" = closed ] || fail "Alt+F4 left the window from the link"
wait_until 30 "the program from the link to end" no_copy

# 4. Played, started directly so that its exit code is seen.
start_app "$EXE"
first=$APP_PID
# A second copy while it runs: no second window, exit code 0.
run_wine second 60 wine "$EXE"
[ "$RC" = 0 ] || fail "the second copy ended with $RC"
grep -q "already running" "$E2E_OUT/second.err" || fail "the second copy said: $(cat "$E2E_OUT/second.err")"
[ "$(windows)" = 1 ] || fail "$(windows) windows after a second start"
kill -0 "$first" 2>/dev/null || fail "the first copy ended with the second"

wait_empty_playfield letter
empty=$EMPTY
# The letters: item 3, centred at x 231, then a stroke from (400, 226).
pick_item 115
paint_stroke 85 112
letters=0
painted() {
  letters=$(changed "$empty" "$(screenshot letter-painted)")
  [ "$letters" -gt 5000 ]
}
wait_until 30 "letters to be seen after painting" painted
echo "pixels changed by the painted letters: $letters"
# Every letter and digit key: the letters pop and shrink away.
key a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
left=$letters
gone() {
  left=$(changed "$empty" "$(screenshot letter-popped)")
  [ "$left" -lt $((letters / 20)) ]
}
wait_until 30 "the letters popped by their keys" gone
echo "pixels still changed after the keys: $left"

end_with_alt_f4
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# 5. The silent uninstall. The uninstaller runs from a copy of itself in the
# temporary folder, so Wine's process ends before the work does: what it
# leaves is waited for.
leftovers() {
  [ ! -e "$DIR" ] || (cd "$DIR" && find . -mindepth 1 | sed 's|^\./||' | sort)
  [ ! -e "$LINK" ] || echo "the Start-menu link"
  ! wine reg query "$KEY" >/dev/null 2>&1 || echo "the uninstall key"
}
no_uninstaller() {
  local pid
  for pid in $(pgrep -f 'Au_\.exe'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 1
  done
  return 0
}
uninstall_leaves() {
  local want=$1 end
  run_wine uninstall 60 wine "$UNINSTALLER" /S
  [ "$RC" = 0 ] || fail "the uninstaller ended with $RC"
  end=$(( $(date +%s) + 60 ))
  until [ "$(leftovers)" = "$want" ]; do
    [ "$(date +%s)" -lt "$end" ] || fail "the uninstaller left: $(leftovers | tr '\n' ' ')"
    sleep 0.2
  done
  # Its copy in the temporary folder ends after its work: the next install
  # waits for it. (Not wait_until: a toy the uninstaller ended is waited for
  # by the caller.)
  until no_uninstaller; do
    [ "$(date +%s)" -lt "$end" ] || fail "the uninstaller's copy does not end"
    sleep 0.2
  done
}
uninstall_leaves ""
[ ! -e "$DIR" ] || fail "the folder is left"

# Again, with a file of the user's own in the folder: it alone stays, and
# so the folder.
install
echo "a note of the parent's own" >"$DIR/notatki.txt"
uninstall_leaves "notatki.txt"

# 6. By hand, as a parent clicks through it: in English, then in Polish while
# the toy runs. Every page is kept as a shot of the installer's window; the
# first and the last show the toy's own picture (NSIS stretches its 164
# columns over 191 at Wine's dialog font).
SIDE="$MIGOTEK_SOURCE_DIR/dist/windows/installer-side.bmp"
DESKTOP_LINK="$(drive_c)/users/Public/Desktop/Migotek.lnk"
SETUP_TITLE=
# Its caption, and after it each page's own (empty here).
setup_id() { xdotool search --name "^$SETUP_TITLE" 2>/dev/null | head -n1; }
# The window as the screen shows it (its own picture leaves out the
# controls Wine draws in windows of their own).
setup_shot() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  id=$(setup_id)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
  [ -n "${WIDTH:-}" ] || return 1
  xwd -root -silent | /usr/bin/convert xwd:- -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "png:$E2E_OUT/$1.png"
}
side_error() {
  /usr/bin/convert "$1" -crop 191x314+0+0 +repage -resize '164x314!' png:- |
    /usr/bin/compare -metric RMSE - "$SIDE" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
has_side() { awk -v e="$(side_error "$1")" 'BEGIN { exit !(e < 0.05) }'; }
# Waits for a page unlike the one before that holds still, and keeps it as
# NAME.png: next_page NAME.
LAST_PAGE=
page_shown() {
  setup_shot "$1.try" || return 1
  if [ -n "$LAST_PAGE" ]; then [ "$(differ "$E2E_OUT/$1.try.png" "$LAST_PAGE")" -gt 2000 ] || return 1; fi
  # Held still but for a blinking caret.
  sleep 0.3
  setup_shot "$1" && [ "$(differ "$E2E_OUT/$1.png" "$E2E_OUT/$1.try.png")" -lt 100 ]
}
next_page() { wait_until 60 "the installer's page $1" page_shown "$1"; LAST_PAGE="$E2E_OUT/$1.png"; echo "$1: $LAST_PAGE"; }
finish_shown() { page_shown "$1" && has_side "$E2E_OUT/$1.png"; }
# Through every page with its default button, as Return presses it; the last
# page starts the toy, as its tick box stands.
click_through() {
  local lang=$1
  next_page "welcome-$lang"
  has_side "$LAST_PAGE" || fail "no picture of the toy on the first page: $(side_error "$LAST_PAGE")"
  key Return
  next_page "licence-$lang"
  ! has_side "$LAST_PAGE" || fail "the licence page shows the first page's picture"
  key Return
  next_page "folder-$lang"
  key Return
  wait_until 120 "the installer's last page" finish_shown "finish-$lang"
  LAST_PAGE="$E2E_OUT/finish-$lang.png"
  echo "finish-$lang: $LAST_PAGE"
  [ ! -e "$DESKTOP_LINK" ] || fail "a desktop link before it was asked for"
  key Return
  wait_until 60 "the toy started by the last page" window_count 1
  wait_until 60 "the title of the toy the last page started" title_shown
  [ ! -e "$DESKTOP_LINK" ] || fail "a desktop link that was not asked for"
  [ -f "$DIR/migotek.exe" ] || fail "nothing installed by hand"
}

SETUP_TITLE="Migotek Setup"
wine "$INSTALLER" >"$E2E_OUT/setup-en.out" 2>&1 &
click_through en
echo "run from the last page: $(screenshot run-from-finish)"

# The toy still runs: the Polish installer asks to end it first, and goes on
# once it has ended.
SETUP_TITLE="Instalator Migotka"
LAST_PAGE=
LANG=C.UTF-8 LC_ALL=pl_PL.UTF-8 wine "$INSTALLER" >"$E2E_OUT/setup-pl.out" 2>&1 &
wait_until 60 "the question about the running toy" setup_id
! window_count 0 || fail "the toy ended before the question was answered"
echo "the question: $(screenshot running-pl)"
key Return
wait_until 30 "the toy ended for the installer" window_count 0
wait_until 30 "the ended toy's process to go" no_copy
click_through pl
end_with_alt_f4
[ "$EXIT_CODE" = closed ] || fail "Alt+F4 left the toy the Polish installer started"
wait_until 30 "the toy to end" no_copy

# 7. Silent installs and uninstalls end a running toy as Alt+F4 would
# (exit code 0), and never leave half a copy.
start_app "$EXE"
install
wait_exit 30
[ "$EXIT_CODE" = 0 ] || fail "the toy under a silent install: exit code $EXIT_CODE"
start_app "$EXE"
uninstall_leaves "notatki.txt"
wait_exit 30
[ "$EXIT_CODE" = 0 ] || fail "the toy under a silent uninstall: exit code $EXIT_CODE"

# A reinstall goes where the last install went, as the list of installed
# programs remembers it.
install
OTHER="$(drive_c)/Zabawki/Migotek"
wine reg add "$KEY" /v InstallLocation /d 'C:\Zabawki\Migotek' /f >/dev/null 2>&1 || fail "reg add"
install
[ -f "$OTHER/migotek.exe" ] || fail "the reinstall did not go where the last install went"
wine reg query "$KEY" /v InstallLocation | grep -qF 'C:\Zabawki\Migotek' || fail "the reinstall's InstallLocation"
echo "ok"
