#!/usr/bin/env bash
# Times objects added to a window and then deleted one by one, program and
# back end together, in windows of 1,000, 10,000 and 100,000 objects
# (bench/objects_client.cpp), and prints the time per object at each size
# and the ratio of the largest size to the smallest (goal: at most 1.5, so
# that deleting from a full window costs no more per object than from a
# small one). The sizes run in turns, off screen; each figure is the median
# of TVK_BENCH_RUNS runs (default 5), and the ratio's minimum, median and
# maximum over the runs follow.
# Usage: bench/objects_run.sh [build-folder]
source "$(dirname "$0")/prepare.sh"
source "$(dirname "$0")/timing.sh"
build=$(cd "$build" && pwd)
runs=${TVK_BENCH_RUNS:-5}
sizes=(1000 10000 100000)

once() {   # count: microseconds per object
    (cd "$work" && TVK_HEADLESS=1 TVK_OBJECTS_BENCH_COUNT=$1 "$build/objects_client" < /dev/null 2>&1 >/dev/null \
        | awk 'NF >= 2 && $1 ~ /^[0-9]+$/ { print $2 }')
}

declare -A times
for ((r = 0; r < runs; r++)); do
    for size in "${sizes[@]}"; do
        times[$size]+="$(once "$size") "
    done
done

echo "== objects added then deleted, program and back end together"
for size in "${sizes[@]}"; do
    # shellcheck disable=SC2086
    printf 'in a window of %6d   %8.2f us per object (median of %d)\n' "$size" \
        "$(printf '%s\n' ${times[$size]} | median)" "$runs"
done
small=(${times[${sizes[0]}]})
large=(${times[${sizes[-1]}]})
for ((r = 0; r < runs; r++)); do
    awk -v a="${large[$r]}" -v b="${small[$r]}" 'BEGIN { printf "%.3f\n", a / b }'
done | sort -n | awk '{ a[NR] = $1 } END {
    printf "ratio per object %d / %d: min %.2f  median %.2f  max %.2f  (goal: at most 1.5)\n",
        '"${sizes[-1]}"', '"${sizes[0]}"', a[1], a[int((NR + 1) / 2)], a[NR] }'
