#!/usr/bin/env bash
# Builds the program in Release without the tests and benchmarks, and the
# Debian package from it; ends with the package's path.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build-release}"
"$here/tools/deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/migotek_*.deb
(cd "$build" && cpack >/dev/null)
echo "Debian package: $(ls "$build"/migotek_*.deb)"
