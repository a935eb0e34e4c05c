#!/usr/bin/env bash
# Compiles locales into a folder of their own for LOCPATH, so that the tests
# run the program under a language on any machine, generated locales or not.
# Usage: make_locales.sh FOLDER NAME... (NAME like pl_PL.UTF-8)
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
for name in "$@"; do
  [ -f "$folder/$name/LC_MESSAGES/SYS_LC_MESSAGES" ] && continue
  tmp=$(mktemp -d "$folder/.making.XXXXXX")
  # localedef warns about harmless things in the sources; an unusable
  # locale shows in the check below.
  localedef -i "${name%%.*}" -f "${name#*.}" "$tmp/$name" >"$tmp/log" 2>&1 || true
  [ -f "$tmp/$name/LC_MESSAGES/SYS_LC_MESSAGES" ] || { cat "$tmp/log" >&2; exit 1; }
  rm -rf "${folder:?}/$name"
  mv "$tmp/$name" "$folder/$name"
  rm -rf "$tmp"
  LOCPATH=$folder LC_ALL=$name locale charmap | grep -qx UTF-8 || { echo "$name does not load" >&2; exit 1; }
  echo "$name made"
done
