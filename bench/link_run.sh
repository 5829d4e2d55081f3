#!/usr/bin/env bash
# Times the back-end link against the scripted back end: 10,000 answered
# queries (one command line out, one result line back each) and 100,000
# unanswered command lines. Prints the time of each run and per line.
# Usage: bench/link_run.sh [build-folder]
source "$(dirname "$0")/prepare.sh"
mkdir -p "$work/bin"
ln -s "$build/tests/tvk_scripted_java" "$work/bin/java"

run() {   # mode count script-writer
    local mode=$1 count=$2
    "$3" "$count" > "$work/script"
    (cd "$work" && PATH="$work/bin:$PATH" TVK_SCRIPT_DIR="$work" HOME="$work" \
        TVK_LINK_BENCH_MODE=$mode TVK_LINK_BENCH_COUNT=$count "$build/bench/link_client" < /dev/null)
}

answers() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) print "await\nsend result:640" }'; }
silence() { :; }

echo "== back-end link (scripted back end)"
run queries 10000 answers
run commands 100000 silence
