#!/usr/bin/env bash
# Measures what running a program again through scripts/run-program.sh,
# with nothing changed, costs more than running the program it built
# directly (goal: at most 0.5 s more). The README's hello.cpp is built once
# by the script; then the script and the built program run in turns, off
# screen. Prints the median time of each and the median of the differences
# within a turn. The environment reaches the script as it is, so
# CMAKE_GENERATOR=Ninja bench/rerun_run.sh times it with Ninja named there.
# Usage: bench/rerun_run.sh [build-folder]   (the library run-program.sh
# uses, build/ by default; built first when it is not yet)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${TVK_BENCH_RUNS:-9}
source "$root/bench/timing.sh"
unset DISPLAY

work=$(mktemp -d)
# The folder run-program.sh made in the build folder for this hello.cpp.
programFolder() { grep -l -F "$work/" "$build"/programs/*/CMakeLists.txt 2>/dev/null | xargs -r -n1 dirname; }
cleanUp() {
    programFolder | xargs -r rm -rf
    rm -rf "$work"
}
trap cleanUp EXIT

cat > "$work/hello.cpp" <<'PROGRAM'
#include <iostream>
#include "console.h"
using namespace std;

int Main() {
    cout << "hello, world" << endl;
    return 0;
}
PROGRAM

# The back end holds the program's output open until it has ended.
script() { (cd "$work" && TVK_BUILD_DIR=$build bash "$root/scripts/run-program.sh" hello.cpp < /dev/null | cat); }
script > /dev/null
program=$(programFolder)/build/hello
direct() { (cd "$work" && "$program" < /dev/null | cat); }

scripts=() directs=() differences=()
for ((i = 0; i < runs; i++)); do
    scripts+=("$(seconds script)")
    directs+=("$(seconds direct)")
    differences+=("$(awk -v a="${scripts[$i]}" -v b="${directs[$i]}" 'BEGIN { printf "%.4f\n", a - b }')")
done
echo "== a re-run with nothing changed, off screen (median of $runs)"
printf 'run-program.sh hello.cpp       %ss\n' "$(printf '%s\n' "${scripts[@]}" | median)"
printf 'the built program              %ss\n' "$(printf '%s\n' "${directs[@]}" | median)"
printf 'the script costs more by       %ss  (goal: at most 0.5)\n' "$(printf '%s\n' "${differences[@]}" | median)"
