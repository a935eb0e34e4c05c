#!/usr/bin/env bash
# Builds everything and runs every test: unit, drawing (headless Mesa) and
# end-to-end (the real program under Xvfb); then the unit tests and a short
# soak under the sanitizers and a minute of fuzzing; then the Windows build,
# its installer and its tests under Wine; then the page for the browser and
# its tests in headless Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build-test" -j "$(nproc)"
ctest --test-dir "$here/build-test" -j "$(nproc)" --output-on-failure
# The unit tests once more under the sanitizers, in the soak's tree.
"$here/tools/soak.sh" --unit-tests
# A short soak under the sanitizers: a few thousand ticks of wild input.
"$here/tools/soak.sh" 3000 1 1000
# A minute of fuzzing the picture reader.
"$here/tools/fuzz.sh" 60
# The same sources for Windows: built, packed and tested under Wine.
"$here/tools/windows.sh"
# The same sources for the browser: built, zipped and tested in Chromium.
"$here/tools/web.sh"
