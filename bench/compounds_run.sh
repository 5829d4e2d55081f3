#!/usr/bin/env bash
# Times building compounds nested 1,000 and 10,000 deep, in both orders
# (from the outside in and from the inside out), program and back end
# together (bench/compounds_client.cpp), and prints the time per level at
# each depth with the program's own processor time per level beside it
# (the library's side), then for each order the ratio of the deeper nest's
# time per level to the shallower's (goal: at most 2, so that building a
# nest costs the same at every level). The depths and orders run in turns,
# off screen; each figure is the median of TVK_BENCH_RUNS runs (default 5),
# and each ratio's minimum, median and maximum over the runs follow.
# Then the library's walks through a nest (getBounds, and a contains that
# reaches the innermost), which send nothing: the processor time per level
# at 10,000 and 100,000 levels and the ratio of the two (goal: at most 2,
# so that measuring or hit-testing a nest costs the same per level however
# deep).
# Usage: bench/compounds_run.sh [build-folder]
source "$(dirname "$0")/prepare.sh"
source "$(dirname "$0")/timing.sh"
build=$(cd "$build" && pwd)
runs=${TVK_BENCH_RUNS:-5}
depths=(1000 10000)
orders=(outside-in inside-out)
walkDepths=(10000 100000)

once() {   # depth order: "total program" microseconds per level
    (cd "$work" && TVK_HEADLESS=1 TVK_COMPOUNDS_BENCH_DEPTH=$1 TVK_COMPOUNDS_BENCH_ORDER=$2 "$build/compounds_client" \
        < /dev/null 2>&1 >/dev/null | awk 'NF >= 3 && $1 ~ /^[0-9]+$/ { print $2, $3 }')
}

walkOnce() {   # depth: "bounds contains" nanoseconds per level
    (cd "$work" && TVK_HEADLESS=1 TVK_COMPOUNDS_BENCH_DEPTH=$1 TVK_COMPOUNDS_BENCH_WALK=1 "$build/compounds_client" \
        < /dev/null 2>&1 >/dev/null | awk '$1 == "walk" { print $3, $4 }')
}

declare -A totals programs walks
for ((r = 0; r < runs; r++)); do
    for order in "${orders[@]}"; do
        for depth in "${depths[@]}"; do
            read -r total program < <(once "$depth" "$order")
            totals[$order.$depth]+="$total "
            programs[$order.$depth]+="$program "
        done
    done
    for depth in "${walkDepths[@]}"; do
        read -r bounds hits < <(walkOnce "$depth")
        walks[bounds.$depth]+="$bounds "
        walks[contains.$depth]+="$hits "
    done
done

ratios() {   # per-run figures of the deeper nest, then of the shallower: min, median, max of their ratios
    local -a deep=($1) shallow=($2)
    for ((r = 0; r < runs; r++)); do
        awk -v a="${deep[$r]}" -v b="${shallow[$r]}" 'BEGIN { printf "%.3f\n", a / b }'
    done | sort -n | awk '{ a[NR] = $1 } END { printf "min %.2f  median %.2f  max %.2f", a[1], a[int((NR + 1) / 2)], a[NR] }'
}

echo "== compounds nested, program and back end together (the program's own processor time beside it)"
for order in "${orders[@]}"; do
    for depth in "${depths[@]}"; do
        # shellcheck disable=SC2086
        printf '%-10s %6d deep   %8.2f us per level   program %8.2f us per level (medians of %d)\n' "$order" "$depth" \
            "$(printf '%s\n' ${totals[$order.$depth]} | median)" \
            "$(printf '%s\n' ${programs[$order.$depth]} | median)" "$runs"
    done
done
for order in "${orders[@]}"; do
    deep=${totals[$order.${depths[-1]}]} shallow=${totals[$order.${depths[0]}]}
    printf '%-10s ratio per level %d / %d: %s  (goal: at most 2)\n' "$order" "${depths[-1]}" "${depths[0]}" \
        "$(ratios "$deep" "$shallow")"
    deep=${programs[$order.${depths[-1]}]} shallow=${programs[$order.${depths[0]}]}
    printf '%-10s   the program alone:        %s\n' "$order" "$(ratios "$deep" "$shallow")"
done

echo "== the library's walks through a nest, nanoseconds of processor time per level (medians of $runs)"
for walk in bounds contains; do
    for depth in "${walkDepths[@]}"; do
        # shellcheck disable=SC2086
        printf '%-9s %6d deep   %8.2f ns per level\n' "$walk" "$depth" "$(printf '%s\n' ${walks[$walk.$depth]} | median)"
    done
    printf '%-9s ratio per level %d / %d: %s  (goal: at most 2)\n' "$walk" "${walkDepths[-1]}" "${walkDepths[0]}" \
        "$(ratios "${walks[$walk.${walkDepths[-1]}]}" "${walks[$walk.${walkDepths[0]}]}")"
done
