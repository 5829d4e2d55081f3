#!/usr/bin/env bash
# Measures how soon a desktop answers what the user sees, in one run:
#   1. a console window shows its text after a burst of 20,000 lines, from
#      the moment the last line has gone into the back end's command pipe
#      (bench/ConsolePaint.java; goal at most 200 ms);
#   2. a program whose loop only moves a ball and pauses ends after the user
#      closes its window (tests/pause_loop_program.cpp, when the build has
#      it): from the close key to the program's status (goal at most 1 s).
# Each time is the median of several runs, with the fastest and the slowest
# beside it. Without a display, the runs get a virtual one
# (tests/desktop/with-display.sh).
# Usage: bench/desktop_latency_run.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [[ -z ${DISPLAY:-} ]]; then
    exec bash "$root/tests/desktop/with-display.sh" bash "$0" "$build"
fi
runs=${TVK_BENCH_RUNS:-5}
if [[ ! -f $build/tvk.jar ]]; then
    bash "$root/scripts/build.sh" "$build" >/dev/null
fi
spread() { sort -n | awk '{ a[NR] = $1 } END { printf "median %s, min %s, max %s", a[int((NR + 1) / 2)], a[1], a[NR] }'; }

paint=$(java "$root/bench/ConsolePaint.java" "$build/tvk.jar" 20000 "$runs")
printf 'console text shown after 20,000 lines   %s ms  (goal: at most 200)\n' "$(spread <<< "$paint")"

program=$build/pause_loop_program
if [[ ! -x $program ]]; then
    echo "pause loop: $program is not built (cmake --build --preset plain --target pause_loop_program)"
    exit 0
fi
ends=()
pid=""
# A run that goes wrong leaves no program pausing for ever behind it.
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null' EXIT
for ((i = 0; i < runs; i++)); do
    (cd "$build" && exec "$program" </dev/null >/dev/null 2>&1) &
    pid=$!
    window=""
    for ((try = 0; try < 300; try++)); do
        window=$(xdotool search --onlyvisible --name '^tvk pause loop$' 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    if [[ -z $window ]]; then
        echo "pause loop: its window did not show" >&2
        exit 1
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5
    start=$(date +%s%N)
    xdotool key --clearmodifiers alt+F4
    wait "$pid" || true
    end=$(date +%s%N)
    pid=""
    ends+=("$(( (end - start) / 1000000 ))")
done
printf 'pause loop ended after its window closed %s ms  (goal: at most 1000)\n' \
    "$(printf '%s\n' "${ends[@]}" | spread)"
