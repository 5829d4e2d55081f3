#!/usr/bin/env bash
# Measures how the wait at a program's end tells an idle back end from one
# at work when processors are scarce. Everything runs on two processors
# (TVK_BENCH_CPUS, the machine's last two by default), crowded with three
# busy loops each where it says so, so that other work on the machine
# neither disturbs the figures nor is disturbed by them:
#   1. what an idle tvk.jar's housekeeping looks like from /proc, on the
#      two processors without busy loops and crowded
#      (bench/backend_housekeeping.py; the figures that what counts as work
#      is derived from);
#   2. an idle back end, crowded: a program (bench/backend_end_client.cpp)
#      ends while a child it leaves behind holds its command pipe open for
#      up to 60 seconds, so that tvk.jar does not see the end of its input;
#      the seconds from the program's end to its exit (goal: stopped within
#      10), or how often it was not stopped at all before the child ended;
#   3. a starved back end at work, crowded: the scripted back end of the
#      tests keeps busy for 12 seconds after the program's end, niced and
#      pinned to a processor with busy processes of its own, writing nothing
#      meanwhile; whether it is stopped (goal: never) and the seconds to the
#      program's exit.
# Each is repeated TVK_BENCH_RUNS times (default 5), and every figure shown.
# Usage: bench/backend_end_run.sh [build-folder]   (default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
runs=${TVK_BENCH_RUNS:-5}
watchSeconds=${TVK_BENCH_WATCH_SECONDS:-15}
last=$(($(nproc) - 1))
cpus=${TVK_BENCH_CPUS:-$((last > 0 ? last - 1 : 0)),$last}
if [[ ! -f $build/CMakeCache.txt ]]; then
    bash "$root/scripts/build.sh" "$build" >/dev/null
fi
cmake --build "$build" --target backend_end_client tvk_scripted_java >/dev/null
unset DISPLAY
export TVK_HEADLESS=1

work=$(mktemp -d)
loops=()
crowd() {
    local count=$((3 * $(taskset -c "$cpus" nproc)))
    for ((i = 0; i < count; i++)); do
        taskset -c "$cpus" bash -c 'while :; do :; done' &
        loops+=($!)
    done
}
calm() {
    if ((${#loops[@]} > 0)); then
        kill "${loops[@]}"
        wait "${loops[@]}" 2>/dev/null || true
    fi
    loops=()
}
trap 'calm; rm -rf "$work"' EXIT

nowNs() { date +%s%N; }
# The seconds from the moment the program wrote ("main returns at N") to end.
secondsAfterMain() { awk -v end="$2" '/^main returns at/ { printf "%.1f\n", (end - $4) / 1e9 }' "$1"; }

# An idle tvk.jar watched for watchSeconds, once its start is over.
housekeeping() {
    local err=$work/housekeeping.err
    taskset -c "$cpus" "$build/backend_end_client" 0 $((watchSeconds + 60)) < /dev/null > /dev/null 2> "$err" &
    local program=$!
    until grep -q "back end answered" "$err" 2>/dev/null; do sleep 0.1; done
    sleep 3     # the JVM's compiler done with what the window's start needed
    local java
    java=$(ps -o pid= --ppid "$program" | head -1)
    python3 "$root/bench/backend_housekeeping.py" "$java" "$watchSeconds"
    kill "$program"
    wait "$program" 2>/dev/null || true
}

idleStop() {
    local err=$work/idle.err end
    taskset -c "$cpus" "$build/backend_end_client" 60 < /dev/null > /dev/null 2> "$err"
    end=$(nowNs)
    if grep -q "did not end after the program and was stopped" "$err"; then
        secondsAfterMain "$err" "$end"
    else
        echo "-"
    fi
}

starved() {
    local folder=$work/starved end
    rm -rf "$folder"
    mkdir -p "$folder/bin"
    ln -s "$build/tests/tvk_scripted_java" "$folder/bin/java"
    printf '%s\n' "awaitline GWindow.create" "send result:ok" "eof" "starved 12000" "console last words" \
        > "$folder/script"
    (cd "$folder" && PATH="$folder/bin:$PATH" TVK_SCRIPT_DIR=$folder HOME=$folder \
        taskset -c "$cpus" "$build/backend_end_client" 0 < /dev/null > out 2> err)
    end=$(nowNs)
    if [[ $(cat "$folder/out") == "last words" ]] && ! grep -q "stopped" "$folder/err"; then
        echo "$(secondsAfterMain "$folder/err" "$end") never-stopped"
    else
        echo "$(secondsAfterMain "$folder/err" "$end") stopped"
    fi
}

echo "== the back end at the program's end, on processors $cpus ($runs runs each)"
for ((r = 0; r < runs; r++)); do
    printf 'idle tvk.jar, no busy loops: %s\n' "$(housekeeping)"
    crowd
    printf 'idle tvk.jar, crowded:       %s\n' "$(housekeeping)"
    calm
done

crowd
stoppedAfter=() notStopped=0 starvedAfter=() neverStopped=0
for ((r = 0; r < runs; r++)); do
    seconds=$(idleStop)
    if [[ $seconds == - ]]; then notStopped=$((notStopped + 1)); else stoppedAfter+=("$seconds"); fi
    read -r seconds verdict < <(starved)
    starvedAfter+=("$seconds")
    if [[ $verdict == never-stopped ]]; then neverStopped=$((neverStopped + 1)); fi
done
calm
printf 'idle back end, crowded: stopped after %s s (goal: within 10); not stopped within 60 s in %d of %d runs\n' \
    "${stoppedAfter[*]:--}" "$notStopped" "$runs"
printf 'starved back end at work for 12 s, crowded: never stopped in %d of %d runs (goal: all); ended after %s s\n' \
    "$neverStopped" "$runs" "${starvedAfter[*]}"
