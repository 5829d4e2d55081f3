# Sourced by the benchmark scripts that run a program built with the
# library: sets root (this checkout) and build (the folder given as the
# script's first argument, default build-bench/), builds it for speed, and
# makes an empty folder, work, that is removed when the script ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTVK_BENCHMARKS=ON >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
