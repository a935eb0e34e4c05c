#!/usr/bin/env bash
# Every language in po/LINGUAS translates every text the program shows (none
# missing, none left fuzzy), and a catalogue whose title line holds a
# character the title's font cannot draw is refused.
# Needs MIGOTEK_SOURCE_DIR, MIGOTEK_POT, FONTCHECK, MSGFMT, CATALOGUES_OUT (CTest sets them).
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
out=${CATALOGUES_OUT:?}
rm -rf "$out"
mkdir -p "$out"
[ -s "$MIGOTEK_POT" ] || fail "no template at $MIGOTEK_POT"
grep -q '^msgctxt "title"' "$MIGOTEK_POT" || fail "the template lacks the title lines"

languages=$(grep -v -E '^\s*(#|$)' "$MIGOTEK_SOURCE_DIR/po/LINGUAS")
[ -n "$languages" ] || fail "po/LINGUAS names no language"
for lang in $languages; do
  po="$MIGOTEK_SOURCE_DIR/po/$lang.po"
  [ -f "$po" ] || fail "po/LINGUAS names $lang, but there is no po/$lang.po"
  # Untranslated and fuzzy messages count as missing.
  msgcmp "$po" "$MIGOTEK_POT" || fail "po/$lang.po does not translate every text"
  echo "$lang: complete"
done

# The font check refuses what it must and takes what it can draw.
cat >"$out/bad.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "title"
msgid "TO LEAVE THE PROGRAM: ALT+F4"
msgstr "PROGRAMM BEENDEN: ALT+F4 ODER SCHLIEßEN"

msgid "Error"
msgstr "Fehler & Ärger"
PO
"$MSGFMT" -o "$out/bad.mo" "$out/bad.po"
if "$FONTCHECK" "$out/bad.mo" 2>"$out/bad.err"; then fail "a title line with ß was taken"; fi
cat "$out/bad.err"
grep -q 'ß (U+00DF)' "$out/bad.err" || fail "the refusal does not name the character"
# Message boxes are not drawn with the font: their texts may hold anything.
if grep -q 'Fehler' "$out/bad.err"; then fail "a message box's text was checked against the font"; fi

sed 's/ SCHLIEßEN/ SCHLIESSEN/' "$out/bad.po" >"$out/good.po"
"$MSGFMT" -o "$out/good.mo" "$out/good.po"
"$FONTCHECK" "$out/good.mo" || fail "a title line the font can draw was refused"
echo "ok"
