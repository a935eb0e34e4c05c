#!/usr/bin/env bash
# Soak: tools/soak.sh TICKS SEED [FRAME_EVERY] runs a seeded world under wild
# input for TICKS ticks, built with AddressSanitizer and UndefinedBehavior-
# Sanitizer in build-soak/, checking the world's invariants after every tick.
# A million ticks are about 4.6 hours of play.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
ticks=${1:?usage: tools/soak.sh TICKS SEED [FRAME_EVERY]}
seed=${2:?usage: tools/soak.sh TICKS SEED [FRAME_EVERY]}
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build-soak" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIGOTEK_SANITIZE=ON >/dev/null
cmake --build "$here/build-soak" -j "$(nproc)" --target migotek-soak
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LIBGL_ALWAYS_SOFTWARE=1
exec "$here/build-soak/migotek-soak" "$ticks" "$seed" "${3:-5000}"
