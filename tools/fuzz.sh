#!/usr/bin/env bash
# Fuzzes the TGA reader for SECONDS (default 60) in one process: builds the
# fuzz target with clang in build-fuzz/, seeds it from the committed pictures
# and small hand-made files, and keeps what it learns in build-fuzz/corpus.
# Each input may take 256 MB and one second. A finding leaves its input in
# build-fuzz/findings/ and makes the script fail. Further arguments go to
# libFuzzer as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$here/build-fuzz"
"$here/tools/deps.sh" "$here/deps/debian-packages.txt" "$here/deps/debian-packages-fuzz.txt"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMIGOTEK_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target migotek_fuzz_tga
rm -rf "$build/seeds"
python3 "$here/tools/fuzz-seeds.py" "$here/dane" "$build/seeds"
mkdir -p "$build/corpus" "$build/findings"
# AddressSanitizer's quarantine of freed memory would otherwise grow to
# 256 MB by itself and count against the limit as if the reader took it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
"$build/tests/fuzz/migotek_fuzz_tga" -max_total_time="$seconds" -rss_limit_mb=256 -timeout=1 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/findings/" \
  "$@" "$build/corpus" "$build/seeds"
