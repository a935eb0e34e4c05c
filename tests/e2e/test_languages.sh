#!/usr/bin/env bash
# The title and the messages follow the user's locale: under pl_PL.UTF-8 the
# program shows its Polish title and words as it always has, under en_US and
# under de_DE (a language without a catalogue) the English ones.
# migotek-replay follows the locale the same way: its shot of the title in
# each language is what the real window shows.
source "$(dirname "$0")/lib.sh"
locales=${TEST_LOCALES:?}
replay=${MIGOTEK_REPLAY:?}
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

# Commands run under a locale compiled for the tests (LOCPATH); lib.sh has
# cleared LANGUAGE, LC_ALL and LC_MESSAGES, so LANG decides. The program is
# started as a plain command, so that APP_PID is the program itself.
in_locale() { local lang=$1; shift; LOCPATH=$locales LANG=$lang "$@"; }

# The title's lines as a mask: pixels in the lines' colours white, the rest
# (playfield, star, the panel above, the cursor below) black.
mask() {
  local top=$(( 90 * SCREEN_W / 800 )) height=$(( 250 * SCREEN_W / 800 ))
  /usr/bin/convert "$1" -alpha off -crop "${SCREEN_W}x${height}+0+${top}" +repage -fuzz 12% \
    -fill white -opaque 'rgb(178,204,255)' -opaque 'rgb(255,178,127)' -opaque 'rgb(255,25,25)' \
    -fill black +opaque white "$2"
}
lit() { /usr/bin/convert "$1" -format '%[fx:int(mean*w*h)]' info:; }
differ() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The replay's title, 30 ticks in, at the screen's size.
for lang in pl_PL.UTF-8 en_US.UTF-8 de_DE.UTF-8; do
  mkdir -p "$E2E_OUT/replay-$lang"
  printf 'tick 30\nshot title\n' |
    in_locale "$lang" "$replay" --script - --size "${SCREEN_W}x${SCREEN_H}" --out "$E2E_OUT/replay-$lang" >/dev/null ||
    fail "migotek-replay under $lang"
  mask "$E2E_OUT/replay-$lang/title.png" "$E2E_OUT/replay-$lang.mask.png"
done
cmp -s "$E2E_OUT/replay-en_US.UTF-8/title.png" "$E2E_OUT/replay-de_DE.UTF-8/title.png" ||
  fail "the replay's German title is not the English one"
polish_lit=$(lit "$E2E_OUT/replay-pl_PL.UTF-8.mask.png")
english_lit=$(lit "$E2E_OUT/replay-en_US.UTF-8.mask.png")
apart=$(differ "$E2E_OUT/replay-pl_PL.UTF-8.mask.png" "$E2E_OUT/replay-en_US.UTF-8.mask.png")
echo "replay title: Polish $polish_lit px, English $english_lit px, $apart px apart"
[ "$polish_lit" -gt 3000 ] && [ "$english_lit" -gt 3000 ] || fail "the replay's title has too little text"
[ "$apart" -gt $(( polish_lit / 2 )) ] || fail "the Polish and English titles look alike"

# The real window under each locale, against the replay's title.
start_xvfb
for lang in pl_PL.UTF-8 en_US.UTF-8 de_DE.UTF-8; do
  expected=$lang
  [ "$lang" = de_DE.UTF-8 ] && expected=en_US.UTF-8
  LOCPATH=$locales LANG=$lang "$MIGOTEK_BIN" >"$E2E_OUT/app.out" 2>"$E2E_OUT/app.err" &
  APP_PID=$!
  wait_until 60 "the window under $lang" xdotool search --name '^Migotek$'
  wait_until 60 "the title drawn under $lang" title_shown
  shot=$(screenshot "title-$lang")
  mask "$shot" "$E2E_OUT/title-$lang.mask.png"
  kill -TERM "$APP_PID"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "under $lang the program ended with $EXIT_CODE"
  own=$(differ "$E2E_OUT/title-$lang.mask.png" "$E2E_OUT/replay-$expected.mask.png")
  other=en_US.UTF-8
  [ "$expected" = en_US.UTF-8 ] && other=pl_PL.UTF-8
  foreign=$(differ "$E2E_OUT/title-$lang.mask.png" "$E2E_OUT/replay-$other.mask.png")
  echo "$lang: $own px from the replay's ${expected%%_*} title, $foreign px from the ${other%%_*} one"
  # Glyph edges over the turning star may come out a little differently.
  [ "$own" -lt $(( polish_lit / 20 )) ] || fail "under $lang the title is not the ${expected%%_*} one"
  [ "$foreign" -gt $(( polish_lit / 2 )) ] || fail "under $lang the title looks like the ${other%%_*} one"
done

# The messages: the words of a box as the program has always shown them in
# Polish, a message added since in Polish, and English under German.
cp "$MIGOTEK_BIN" "$work/migotek"
cp -r "$MIGOTEK_BUILD_DIR/locale" "$work/locale"
mkdir "$work/dane"
cp "$MIGOTEK_BUILD_DIR"/dane/*.tga "$work/dane/"
rm "$work/dane/rybki.tga"
LOCPATH=$locales LANG=pl_PL.UTF-8 "$work/migotek" >"$E2E_OUT/app.out" 2>"$E2E_OUT/missing.err" &
APP_PID=$!
wait_until 60 "the box about the missing picture" sh -c "xwininfo -root -tree | grep -q '\"ERROR\"'"
kill -TERM "$APP_PID"
wait_exit 5
cat "$E2E_OUT/missing.err"
grep -qx "migotek: ERROR: Nie mozna otworzyc tekstury! dane/rybki.tga" "$E2E_OUT/missing.err" ||
  fail "the missing picture's words in Polish are not the program's own"

for lang in pl_PL.UTF-8 de_DE.UTF-8; do
  EXIT_CODE=0
  (unset DISPLAY WAYLAND_DISPLAY; in_locale "$lang" "$MIGOTEK_BIN") >/dev/null 2>"$E2E_OUT/nodisplay-$lang.err" ||
    EXIT_CODE=$?
  [ "$EXIT_CODE" = 1 ] || fail "with no display under $lang: exit code $EXIT_CODE"
  cat "$E2E_OUT/nodisplay-$lang.err"
done
grep -q "Error: Nie można otworzyć ekranu: zmienna DISPLAY nie jest ustawiona" "$E2E_OUT/nodisplay-pl_PL.UTF-8.err" ||
  fail "with no display, no Polish message under pl_PL"
grep -qx "migotek: nie ustawiono ani DISPLAY, ani WAYLAND_DISPLAY" "$E2E_OUT/nodisplay-pl_PL.UTF-8.err" ||
  fail "with no display, the cause is not said in Polish under pl_PL"
grep -q "Error: Cannot open display: DISPLAY is not set" "$E2E_OUT/nodisplay-de_DE.UTF-8.err" ||
  fail "with no display, no English message under de_DE"
echo "ok"
