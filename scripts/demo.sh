#!/usr/bin/env bash
# Builds the library, the back end and the checkerboard demonstration, then
# runs it. On a desktop the console is a window of its own, with the board's
# window beside or below it; the console has the keyboard while the program
# waits, so ENTER pressed at once ends it (closing either window does too).
# Without a display the console is this terminal (press ENTER to end) and the
# board is drawn off screen. Either way it is saved as a PNG picture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" demo
# Only the library, the back end and the demonstration: no tests.
if [[ ! -f $root/build/libtvk.a ]]; then
    echo "Building the library and the back end (the first build takes one to three minutes)..."
fi
cmake -S "$root" -B "$root/build" -DTVK_TESTS=OFF -DTVK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build" --target checkerboard -j "$(nproc)"

export TVK_PICTURE_DIR=${TVK_PICTURE_DIR:-$root/build/pictures}
mkdir -p "$TVK_PICTURE_DIR"
cd "$root/build"
# The back end holds the program's output open until it has written its
# pictures, so reading that output to its end waits for them.
status=0
./checkerboard | cat || status=$?
echo
echo "The board's picture: $(ls -t "$TVK_PICTURE_DIR"/checkerboard-*.png 2>/dev/null | head -n 1)"
exit "$status"
