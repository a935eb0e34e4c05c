#!/usr/bin/env bash
# The command line as any Linux program has it: --help and --version answer
# on standard output and end with 0 without opening a window, any other
# argument gets the usage on standard error and exit code 2. Started without
# arguments the toy says nothing on standard error, even where ALSA finds no
# sound card. Every setting is described in the help, in every language.
source "$(dirname "$0")/lib.sh"
start_xvfb

# run NAME ARGS...: the program's exit code in CODE, its output in
# $E2E_OUT/NAME.out and .err, the windows it made in WINDOWS.
run() {
  local name=$1
  shift
  CODE=0
  timeout 60 "$XWINWATCH" "$E2E_OUT/$name.windows" "$MIGOTEK_BIN" "$@" \
    >"$E2E_OUT/$name.out" 2>"$E2E_OUT/$name.err" || CODE=$?
  [ "$CODE" != 124 ] || fail "'$*' did not end by itself"
  WINDOWS=$(cat "$E2E_OUT/$name.windows")
}

for arg in --help -h; do
  run help "$arg"
  [ "$CODE" = 0 ] || fail "$arg gave exit code $CODE"
  [ "$WINDOWS" = 0 ] || fail "$arg opened $WINDOWS windows"
  [ ! -s "$E2E_OUT/help.err" ] || fail "$arg wrote to standard error: $(cat "$E2E_OUT/help.err")"
  head -n1 "$E2E_OUT/help.out" | grep -q '^Usage: migotek' || fail "$arg printed no usage"
  for needed in Alt+F4 Ctrl+Alt+M Ctrl+Alt+P Ctrl+Alt+C MIGOTEK_SOUND=0 MIGOTEK_PANEL_LOCKED=1; do
    grep -qF "$needed" "$E2E_OUT/help.out" || fail "the help does not mention $needed"
  done
done
cat "$E2E_OUT/help.out"

# Every setting the program reads is in the help, in each of its languages,
# in each language's manual page and in the README.
settings=$(cd "$MIGOTEK_SOURCE_DIR" && grep -rhoE 'YesNoSetting\("MIGOTEK_[A-Z_]+"' \
  core text graphics objects creatures panel game sound platform | grep -oE 'MIGOTEK_[A-Z_]+' | sort -u)
[ "$(wc -w <<<"$settings")" -ge 5 ] || fail "the sources read only these settings: $settings"
for lang in $(grep -v -E '^\s*(#|$)' "$MIGOTEK_SOURCE_DIR/po/LINGUAS"); do
  LC_ALL=C.UTF-8 LANGUAGE=$lang run "help-$lang" --help
  [ "$CODE" = 0 ] || fail "--help in $lang gave exit code $CODE"
  ! cmp -s "$E2E_OUT/help.out" "$E2E_OUT/help-$lang.out" || fail "the help is not translated into $lang"
  for setting in $settings; do
    grep -qE "^  $setting=[01] +[^ ]" "$E2E_OUT/help-$lang.out" || fail "the help in $lang does not describe $setting"
  done
done
# The toy's manual pages, one a language; migotek-session.6 only points to the English one.
pages=$(ls "$MIGOTEK_SOURCE_DIR"/dist/migotek*.6 | grep -v '/migotek-session\.6$')
[ "$(wc -l <<<"$pages")" -ge 2 ] || fail "the manual page is in one language only: $pages"
for setting in $settings; do
  grep -qE "^  $setting=[01] +[^ ]" "$E2E_OUT/help.out" || fail "the help does not describe $setting"
  for page in $pages; do
    grep -qx "\.B $setting" "$page" || fail "the manual page $(basename "$page") does not describe $setting"
  done
  grep -qE "^\| \`$setting=[01]\` \| " "$MIGOTEK_SOURCE_DIR/README.md" || fail "the README's settings do not name $setting"
done
echo "settings described: $(tr '\n' ' ' <<<"$settings")"

run version --version
[ "$CODE" = 0 ] || fail "--version gave exit code $CODE"
[ "$WINDOWS" = 0 ] || fail "--version opened $WINDOWS windows"
[ ! -s "$E2E_OUT/version.err" ] || fail "--version wrote to standard error: $(cat "$E2E_OUT/version.err")"
grep -qx 'migotek [0-9][0-9.]*' "$E2E_OUT/version.out" || fail "--version printed: $(cat "$E2E_OUT/version.out")"

for arg in --fullscreen -x picture.tga; do
  run wrong "$arg"
  [ "$CODE" = 2 ] || fail "'$arg' gave exit code $CODE"
  [ "$WINDOWS" = 0 ] || fail "'$arg' opened $WINDOWS windows"
  [ ! -s "$E2E_OUT/wrong.out" ] || fail "'$arg' wrote to standard output"
  grep -qF "unknown argument '$arg'" "$E2E_OUT/wrong.err" || fail "'$arg' is not named: $(cat "$E2E_OUT/wrong.err")"
  grep -q '^Usage: migotek' "$E2E_OUT/wrong.err" || fail "'$arg' got no usage on standard error"
done

# Nor does --help look for a display at all.
CODE=0
env -u DISPLAY -u WAYLAND_DISPLAY "$MIGOTEK_BIN" --help >"$E2E_OUT/nodisplay.out" 2>"$E2E_OUT/nodisplay.err" || CODE=$?
[ "$CODE" = 0 ] && [ ! -s "$E2E_OUT/nodisplay.err" ] && grep -q '^Usage' "$E2E_OUT/nodisplay.out" ||
  fail "--help without a display: code $CODE, $(cat "$E2E_OUT/nodisplay.err")"

# A normal start through ALSA, which finds no card here (where it finds one,
# the start is just as quiet): nothing on standard error through the title
# and after it, nor when it ends.
[ -e /proc/asound/card0 ] && echo "note: this machine has a sound card"
SDL_AUDIODRIVER=alsa start_app
wait_title_gone
[ ! -s "$E2E_OUT/app.err" ] || fail "standard error on a normal start: $(cat "$E2E_OUT/app.err")"
key alt+F4
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
[ ! -s "$E2E_OUT/app.err" ] || fail "standard error on ending: $(cat "$E2E_OUT/app.err")"
echo "ok"
