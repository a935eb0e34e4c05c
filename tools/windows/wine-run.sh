#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and the tests (the toolchain's
# emulator). Wine itself fails now and then, not the program: its client
# loses the server's connection, or a process that has finished hangs at exit.
# Either is met by one retry, each run bounded by WINE_RUN_TIMEOUT seconds.
set -uo pipefail
limit=${WINE_RUN_TIMEOUT:-300}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  timeout -k 5 "$limit" wine "$@" >"$out" 2>&1
  rc=$?
  flake=
  grep -q 'wine client error' "$out" && flake="Wine's client lost its server"
  [ "$rc" = 124 ] || [ "$rc" = 137 ] && flake="no end within ${limit}s"
  if [ -z "$flake" ] || [ "$attempt" = 2 ]; then
    cat "$out"
    exit "$rc"
  fi
  echo "wine-run: $flake; once more" >&2
done
