#!/usr/bin/env bash
# Soak: tools/soak.sh TICKS SEED [FRAME_EVERY] runs a seeded world under wild
# input for TICKS ticks, built with AddressSanitizer and UndefinedBehavior-
# Sanitizer in build-soak/, checking the world's invariants after every tick.
# A million ticks are about 4.6 hours of play.
# tools/soak.sh --unit-tests builds only the unit tests in the same tree and
# runs them: a read of freed memory that passes by luck elsewhere fails here.
# The first sanitizer report ends either run with a failure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: tools/soak.sh TICKS SEED [FRAME_EVERY] | tools/soak.sh --unit-tests"
ticks=${1:?$usage}
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build-soak" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIGOTEK_SANITIZE=ON >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "$ticks" = --unit-tests ]; then
  units=(migotek_ground_tests migotek_text_tests migotek_unit_tests)
  cmake --build "$here/build-soak" -j "$(nproc)" --target "${units[@]}"
  export MIGOTEK_SOURCE_DIR=$here
  for unit in "${units[@]}"; do "$here/build-soak/tests/$unit" --gtest_brief=1; done
  exit 0
fi
seed=${2:?$usage}
cmake --build "$here/build-soak" -j "$(nproc)" --target migotek-soak
export LIBGL_ALWAYS_SOFTWARE=1
exec "$here/build-soak/migotek-soak" "$ticks" "$seed" "${3:-5000}"
