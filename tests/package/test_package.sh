#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it as Debian's tools
# do (dpkg-shlibdeps found the libraries; lintian, pedantic and with its
# notes, says nothing but what the package's overrides justify; the program
# is hardened as dpkg-buildflags hardens, so that plain hardening-check
# passes, and stripped as Debian strips), installs it into a temporary root
# and validates what it installed: the desktop entry with its Polish names,
# the manual page in English and Polish,
# the AppStream metainfo, the icon, the pictures, the translations'
# catalogues, and one licence in LICENSE, the copyright file and the
# metainfo. Leaves the unpacked root in $PACKAGE_OUT/root for the end-to-end
# test that starts it.
# Needs MIGOTEK_BUILD_DIR and PACKAGE_OUT (CTest sets them).
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
out=${PACKAGE_OUT:?}
rm -rf "$out"
mkdir -p "$out"
cpack --config "$MIGOTEK_BUILD_DIR/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$out/cpack.log")"
debs=("$out"/migotek_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $out"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libsdl2-2.0-0 libstdc++6 libespeak-ng1; do
  grep -q "$lib" <<<"$depends" || fail "dpkg-shlibdeps did not find $lib"
done
# The letters' names want eSpeak NG's voices; the toy runs without them.
grep -qw espeak-ng-data <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend espeak-ng-data"

# Anything lintian says, down to its pedantic notes, fails the test: what is
# so on purpose is in the package's overrides, each with its reason above it.
overrides=$MIGOTEK_SOURCE_DIR/dist/lintian-overrides
awk '/^[^#[:space:]]/ && prev !~ /^#/ { print; bad = 1 } { prev = $0 } END { exit bad }' "$overrides" ||
  fail "an override without a comment giving its reason"
lintian -I --pedantic --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1 || true
cat "$out/lintian.txt"
if grep -qE '^[A-Z]: ' "$out/lintian.txt"; then fail "lintian has something to say"; fi

root="$out/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/migotek usr/share/applications/org.migotek.Migotek.desktop \
         usr/share/metainfo/org.migotek.Migotek.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.migotek.Migotek.svg \
         usr/share/doc/migotek/copyright usr/share/doc/migotek/changelog.Debian.gz; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done
for tga in "$MIGOTEK_SOURCE_DIR"/dane/*.tga; do
  cmp -s "$tga" "$root/usr/share/migotek/dane/$(basename "$tga")" || fail "picture $(basename "$tga") missing or different"
done
# Every language's catalogue, in the system's locale folder.
for po in "$MIGOTEK_SOURCE_DIR"/po/*.po; do
  lang=$(basename "$po" .po)
  mo=usr/share/locale/$lang/LC_MESSAGES/migotek.mo
  cmp -s "$MIGOTEK_BUILD_DIR/locale/$lang/LC_MESSAGES/migotek.mo" "$root/$mo" || fail "the package lacks $mo, or it differs"
done

# The manual page in English and in Polish, each describing every setting;
# man picks the Polish one for Polish (-L stands for a Polish LANG, whose
# locale this machine need not have generated).
for page in usr/share/man/man6/migotek.6.gz usr/share/man/pl/man6/migotek.6.gz; do
  [ -f "$root/$page" ] || fail "the package lacks $page"
  for setting in MIGOTEK_SOUND MIGOTEK_SPEECH MIGOTEK_PANEL_LOCKED MIGOTEK_FULL_RESOLUTION MIGOTEK_FRAME_STATS MIGOTEK_FIXED_FUNCTION; do
    zcat "$root/$page" | grep -qx "\.B $setting" || fail "$page does not describe $setting"
  done
done
for lang in C:NAME pl_PL.UTF-8:NAZWA; do
  heading=$(LC_ALL=C.UTF-8 MANPATH=$root/usr/share/man MANWIDTH=80 man -L "${lang%%:*}" -P cat migotek 2>&1 | sed -n 3p)
  [ "$heading" = "${lang#*:}" ] || fail "man for ${lang%%:*} shows '$heading' where ${lang#*:} should be"
done

# Hardened: plain hardening-check, as a packager runs it, passes, and each of
# its features it can see is in the program.
bin=$root/usr/bin/migotek
code=0
hardening-check "$bin" >"$out/hardening.txt" 2>&1 || code=$?
cat "$out/hardening.txt"
[ "$code" = 0 ] || fail "hardening-check exits with $code"
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
               'Read-only relocations' 'Immediate binding' 'Control flow integrity'; do
  grep -q "^ $feature: yes" "$out/hardening.txt" || fail "hardening-check: $feature is not yes"
done
# Stack-clash probes show only in a frame larger than a page, which the
# program has none of, and its CET marks are asked of the linker outright:
# every unit was compiled for both.
python3 - "$MIGOTEK_BUILD_DIR/compile_commands.json" <<'PY' || fail "units compiled without the stack-clash or CET flags"
import json, sys
units = json.load(open(sys.argv[1]))
bare = [u["file"] for u in units
        if not {"-fstack-clash-protection", "-fcf-protection"} <= set(u["command"].split())]
print(f"{len(units)} units, {len(bare)} without -fstack-clash-protection -fcf-protection", *bare, sep="\n  ")
sys.exit(1 if bare or not units else 0)
PY
# Stripped of its symbols and of the compilers' notes.
sections=$(readelf -SW "$bin")
for section in .symtab .comment .debug_info; do
  ! grep -qF " $section " <<<"$sections" || fail "the packaged program keeps its $section section"
done

# One licence everywhere: the copyright file, in Debian's machine-readable
# form, gives every file but the font sheet the MIT licence whose terms it
# carries word for word from LICENSE, and the metainfo names the same.
copyright=$root/usr/share/doc/migotek/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
[ "$(awk -v RS= '/^Files: \*\n/' "$copyright" | sed -n 's/^License: //p')" = MIT ] ||
  fail "the copyright file does not give every file the MIT licence"
[ "$(awk -v RS= '/^Files: dane\/font.tga\n/' "$copyright" | sed -n 's/^License: //p')" = OFL-1.1 ] ||
  fail "the copyright file does not keep the font sheet's licence"
diff <(sed -n '/^Permission is hereby granted/,/^SOFTWARE\.$/p' "$MIGOTEK_SOURCE_DIR/LICENSE") \
     <(awk -v RS= '/^License: MIT\n/' "$copyright" | sed '1d; s/^ //; s/^\.$//') >"$out/licence.diff" ||
  fail "the copyright file's MIT terms differ from LICENSE: $(cat "$out/licence.diff")"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/org.migotek.Migotek.metainfo.xml" ||
  fail "the metainfo names another licence"

desktop-file-validate "$root/usr/share/applications/org.migotek.Migotek.desktop"
# The child's session: its command beside the toy, an entry the display
# manager lists, and cage, which it runs the toy in, recommended.
[ -x "$root/usr/bin/migotek-session" ] || fail "the package lacks usr/bin/migotek-session"
desktop-file-validate "$root/usr/share/wayland-sessions/migotek.desktop"
grep -qx 'Exec=migotek-session' "$root/usr/share/wayland-sessions/migotek.desktop" || fail "the session runs something else"
grep -qw cage <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend cage"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.migotek.Migotek.metainfo.xml"
grep -qx 'Icon=org.migotek.Migotek' "$root/usr/share/applications/org.migotek.Migotek.desktop" || fail "desktop entry names another icon"
grep -qx 'Exec=migotek' "$root/usr/share/applications/org.migotek.Migotek.desktop" || fail "desktop entry runs something else"
# A parent's menu and software centre name and describe it in Polish too.
for key in 'Name\[pl\]' 'GenericName\[pl\]' 'Comment\[pl\]'; do
  grep -q "^$key=." "$root/usr/share/applications/org.migotek.Migotek.desktop" || fail "desktop entry lacks $key"
done
for tag in name summary p; do
  grep -q "<$tag xml:lang=\"pl\">" "$root/usr/share/metainfo/org.migotek.Migotek.metainfo.xml" ||
    fail "metainfo lacks a Polish <$tag>"
done
echo "ok"
