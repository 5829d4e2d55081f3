#!/usr/bin/env bash
# Measures the back end, tvk.jar, against its three speed goals, in one run:
#   1. unanswered command lines per second (goal: at least 200,000), from the
#      lines of 100,000 fillRect calls sent through a pipe, less the time of a
#      run with no commands (the JVM's start and end);
#   2. the checkerboard end to end, ENTER piped in and its picture written, as
#      a multiple of a bare JVM start, "java -version" (goal: at most 2). The
#      built checkerboard program is used when it exists; otherwise its exact
#      command lines are sent to the back end directly.
#   3. objects added to a window and then deleted one by one: the time per
#      object in a window of 100,000 as a multiple of that in a window of
#      1,000 (goal: at most 2), by bench/backend_objects.py.
# The back end runs with the JVM options a program starts it with.
# Each time is the median of several runs, taken in turns.
# Usage: bench/backend_run.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
jar=$build/tvk.jar
runs=${TVK_BENCH_RUNS:-5}
if [[ ! -f $jar ]]; then
    bash "$root/scripts/build.sh" "$build" >/dev/null
fi
# As the library starts it: the quick-start options, and the class-data
# archive when the build made one beside the jar.
jvm=(-XX:TieredStopAtLevel=1 -XX:+UseSerialGC)
if [[ -f $build/tvk.jsa ]]; then
    jvm+=("-XX:SharedArchiveFile=$build/tvk.jsa" -Xshare:auto "-Xlog:cds*=off")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

window='GCompound.create("0x2")
GWindow.create("0x1", 800, 600, "0x2")
GWindow.setVisible("0x1", true)'

# The six lines the library sends for one fillRect.
squares() {   # count
    awk -v n="$1" 'BEGIN {
        for (k = 0; k < n; k++) {
            x = (k % 8) * 100; y = (int(k / 8) % 8) * 75
            c = (int(k / 8) + k) % 2 ? "black" : "red"
            printf "GRect.create(\"0x7f10\", 100, 75)\nGObject.setLocation(\"0x7f10\", %d, %d)\n", x, y
            printf "GObject.setColor(\"0x7f10\", \"%s\")\nGObject.setFilled(\"0x7f10\", true)\n", c
            printf "GWindow.draw(\"0x1\", \"0x7f10\")\nGObject.delete(\"0x7f10\")\n"
        }
    }'
}

{ echo "$window"; squares 100000; } > "$work/many.txt"
echo "$window" > "$work/none.txt"
{
    echo 'QVRConsole.setFont("Monospaced-20")'
    echo "$window"
    squares 64
    echo 'QVRConsole.print("Program finished. Press ENTER to close window(s)",false)'
    echo 'QVRConsole.getLine()'
    echo 'GWindow.exitGraphics()'
} > "$work/board.txt"
lines=$(($(wc -l < "$work/many.txt") - $(wc -l < "$work/none.txt")))

source "$(dirname "$0")/timing.sh"

feed() { cat "$1" | java "${jvm[@]}" -jar "$jar" bench; }
board() {
    mkdir -p "$work/pictures"
    if [[ -x $build/checkerboard ]]; then
        # The back end holds the program's output open until it has ended.
        (cd "$build" && printf '\n' | TVK_PICTURE_DIR="$work/pictures" ./checkerboard | cat)
    else
        printf '\n' | TVK_PICTURE_DIR="$work/pictures" TVK_CONSOLE_FDS=3,4 \
            java "${jvm[@]}" -jar "$jar" checkerboard < "$work/board.txt" 3<&0 4>&1
    fi
}

many=() none=() boards=() bare=()
for ((i = 0; i < runs; i++)); do
    many+=("$(seconds feed "$work/many.txt")")
    none+=("$(seconds feed "$work/none.txt")")
    boards+=("$(seconds board)")
    bare+=("$(seconds java -version)")
done
t_many=$(printf '%s\n' "${many[@]}" | median)
t_none=$(printf '%s\n' "${none[@]}" | median)
t_board=$(printf '%s\n' "${boards[@]}" | median)
t_bare=$(printf '%s\n' "${bare[@]}" | median)

rate=$(awk -v n="$lines" -v a="$t_many" -v b="$t_none" 'BEGIN { printf "%d", n / (a - b) }')
ratio=$(awk -v a="$t_board" -v b="$t_bare" 'BEGIN { printf "%.2f", a / b }')
echo "== tvk.jar"
printf 'command lines                  %d in %ss (start alone %ss)\n' "$lines" "$t_many" "$t_none"
printf 'unanswered lines per second    %d  (goal: at least 200000)\n' "$rate"
printf 'checkerboard end to end        %ss; java -version %ss\n' "$t_board" "$t_bare"
printf 'ratio checkerboard / JVM start %s  (goal: at most 2)\n' "$ratio"
TVK_BENCH_JVM_OPTIONS="${jvm[*]}" python3 "$root/bench/backend_objects.py" "$jar" 3
