#!/usr/bin/env bash
# Measures what showing real windows costs the back end, in one run, each as
# the ratio of a run with a window on the display to the same run off screen
# (TVK_HEADLESS=1), goal at most 1.3 for each:
#   1. unanswered command lines per second: the lines of 100,000 fillRect
#      calls sent through a pipe into an 800 by 600 window;
#   2. the checkerboard end to end with ENTER piped in;
#   3. a one-line program built with tvk_add_program (bench/startup_program.cpp),
#      when the build has it.
# Each time is the median of several runs, taken in turns, with the fastest
# and the slowest beside it. Without a display,
# the runs get a virtual one (tests/desktop/with-display.sh).
# Usage: bench/desktop_run.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [[ -z ${DISPLAY:-} ]]; then
    exec bash "$root/tests/desktop/with-display.sh" bash "$0" "$build"
fi
jar=$build/tvk.jar
runs=${TVK_BENCH_RUNS:-5}
if [[ ! -f $jar || ! -x $build/checkerboard ]]; then
    bash "$root/scripts/build.sh" "$build" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo 'GCompound.create("0x2")'
    echo 'GWindow.create("0x1", 800, 600, "0x2")'
    echo 'GWindow.setVisible("0x1", true)'
    # The six lines the library sends for one fillRect.
    awk 'BEGIN {
        for (k = 0; k < 100000; k++) {
            x = (k % 8) * 100; y = (int(k / 8) % 8) * 75
            c = (int(k / 8) + k) % 2 ? "black" : "red"
            printf "GRect.create(\"0x7f10\", 100, 75)\nGObject.setLocation(\"0x7f10\", %d, %d)\n", x, y
            printf "GObject.setColor(\"0x7f10\", \"%s\")\nGObject.setFilled(\"0x7f10\", true)\n", c
            printf "GWindow.draw(\"0x1\", \"0x7f10\")\nGObject.delete(\"0x7f10\")\n"
        }
    }'
} > "$work/many.txt"
lines=$(($(wc -l < "$work/many.txt") - 3))

source "$(dirname "$0")/timing.sh"

shown() { TVK_HEADLESS=0 "$@"; }
hidden() { TVK_HEADLESS=1 "$@"; }
feed() { java -jar "$jar" bench < "$work/many.txt"; }
# The back end holds the program's output open until it has ended. ENTER comes
# through the terminal, so the console stays the terminal on the display too.
board() { (cd "$build" && printf '\n' | TVK_CONSOLE=terminal TVK_PICTURE_DIR="$work" ./checkerboard | cat); }
# A student's one-line program with its own copy of tvk.jar (bench/startup.cmake).
program() { (cd "$work" && TVK_PICTURE_DIR="$work" "$build/bench/startup/startup_program" < /dev/null | cat); }

feed_shown=() feed_hidden=() board_shown=() board_hidden=() program_shown=() program_hidden=()
for ((i = 0; i < runs; i++)); do
    feed_shown+=("$(seconds shown feed)")
    feed_hidden+=("$(seconds hidden feed)")
    board_shown+=("$(seconds shown board)")
    board_hidden+=("$(seconds hidden board)")
    if [[ -x $build/bench/startup/startup_program ]]; then
        program_shown+=("$(seconds shown program)")
        program_hidden+=("$(seconds hidden program)")
    fi
done
m() { printf '%s\n' "$@" | median; }
spread() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { printf "min %s, max %s", a[1], a[NR] }'; }
t_feed_shown=$(m "${feed_shown[@]}")
t_feed_hidden=$(m "${feed_hidden[@]}")
t_board_shown=$(m "${board_shown[@]}")
t_board_hidden=$(m "${board_hidden[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
rate() { awk -v n="$lines" -v t="$1" 'BEGIN { printf "%d", n / t }'; }

echo "== tvk.jar with a window on the display ($DISPLAY) and off screen"
printf 'fillRect lines, window shown       %ss  (%s; %d lines per second, start included)\n' \
    "$t_feed_shown" "$(spread "${feed_shown[@]}")" "$(rate "$t_feed_shown")"
printf 'fillRect lines, off screen         %ss  (%s; %d lines per second, start included)\n' \
    "$t_feed_hidden" "$(spread "${feed_hidden[@]}")" "$(rate "$t_feed_hidden")"
printf 'ratio shown / off screen           %s  (goal: at most 1.3)\n' "$(ratio "$t_feed_shown" "$t_feed_hidden")"
printf 'checkerboard, window shown         %ss  (%s)\n' "$t_board_shown" "$(spread "${board_shown[@]}")"
printf 'checkerboard, off screen           %ss  (%s)\n' "$t_board_hidden" "$(spread "${board_hidden[@]}")"
printf 'ratio shown / off screen           %s  (goal: at most 1.3)\n' "$(ratio "$t_board_shown" "$t_board_hidden")"
# Each run's own ratio, so that a slow moment of the machine weighs on one run only.
ratioSpread() {   # name: min, median and max over the runs of shown / off screen
    local -n shownTimes=$1_shown hiddenTimes=$1_hidden
    for ((i = 0; i < ${#shownTimes[@]}; i++)); do ratio "${shownTimes[$i]}" "${hiddenTimes[$i]}"; echo; done \
        | sort -n | awk -v name="$1" '{ a[NR] = $1 } END {
            if (NR) printf "%-34s min %.2f  median %.2f  max %.2f\n", name " shown / off, per run", a[1], a[int((NR + 1) / 2)], a[NR] }'
}
ratioSpread board
if (( ${#program_shown[@]} > 0 )); then
    printf 'one-line program, window shown     %ss\n' "$(m "${program_shown[@]}")"
    printf 'one-line program, off screen       %ss\n' "$(m "${program_hidden[@]}")"
    printf 'ratio shown / off screen           %s  (goal: at most 1.3)\n' \
        "$(ratio "$(m "${program_shown[@]}")" "$(m "${program_hidden[@]}")")"
    ratioSpread program
fi
