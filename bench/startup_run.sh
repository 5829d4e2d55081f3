#!/usr/bin/env bash
# Measures how soon programs built with the library start and end, off
# screen, against a bare JVM start ("java -version"), goal at most 1.6 for
# both: the checkerboard end to end with ENTER piped in, and a one-line
# program built with tvk_add_program (bench/startup_program.cpp), which runs
# with its own copy of tvk.jar. The three run in turns; each ratio is given
# as the minimum, median and maximum over the runs of the ratio within one
# run, with the median times. (bench/desktop_run.sh compares the same runs on
# a display with these.)
# Usage: bench/startup_run.sh [build-folder]
source "$(dirname "$0")/prepare.sh"
source "$(dirname "$0")/timing.sh"
build=$(cd "$build" && pwd)
runs=${TVK_BENCH_RUNS:-9}
unset DISPLAY

# The back end holds the program's output open until it has ended.
board() { (cd "$build" && printf '\n' | TVK_PICTURE_DIR="$work" ./checkerboard | cat); }
program() { (cd "$work" && TVK_PICTURE_DIR="$work" "$build/bench/startup/startup_program" < /dev/null | cat); }

bare=() boards=() programs=()
for ((i = 0; i < runs; i++)); do
    bare+=("$(seconds java -version)")
    boards+=("$(seconds board)")
    programs+=("$(seconds program)")
done
spread() {   # name times...: min, median and max of each time over the bare start of its run
    local name=$1; shift
    local -a times=("$@")
    for ((i = 0; i < runs; i++)); do
        awk -v a="${times[$i]}" -v b="${bare[$i]}" 'BEGIN { printf "%.3f\n", a / b }'
    done | sort -n | awk -v name="$name" -v t="$(printf '%s\n' "${times[@]}" | median)" '
        { a[NR] = $1 } END { printf "%-28s %6.3fs   ratio min %.2f  median %.2f  max %.2f  (goal: at most 1.6)\n",
                             name, t, a[1], a[int((NR + 1) / 2)], a[NR] }'
}
echo "== start-up, off screen, against java -version (median $(printf '%s\n' "${bare[@]}" | median)s)"
spread "checkerboard end to end" "${boards[@]}"
spread "one-line program" "${programs[@]}"
