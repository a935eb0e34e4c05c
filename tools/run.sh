#!/usr/bin/env bash
# Builds the toy (Release) and starts it. Alt+F4 ends it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-release" --target migotek
exec "$here/build-release/migotek"
