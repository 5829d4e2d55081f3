#!/usr/bin/env bash
# Builds the library and the checkerboard demonstration, then runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" demo
bash "$root/scripts/build.sh" "$root/build" -DTVK_BENCHMARKS=OFF
if [[ ! -x $root/build/checkerboard ]]; then
    echo "The library is built; the checkerboard program is not written yet."
    exit 0
fi
cd "$root/build"
./checkerboard
