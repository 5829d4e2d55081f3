#!/usr/bin/env bash
# Builds the library, the back end and every test, then runs all the tests.
# With --sanitize, builds into build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak detection on) and runs the tests there.
# With --thread-sanitize, builds only the tests that start threads into
# build-tsan/ with ThreadSanitizer and runs them there: a data race fails
# them. They are the thread layer's tests and those of threads that draw,
# print and wait for events at once (on the scripted back end and end to
# end through tvk.jar).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test

build=$root/build
args=(-DTVK_SANITIZE=OFF -DTVK_TESTS=ON -DTVK_BENCHMARKS=ON)
if [[ ${1:-} == --sanitize ]]; then
    build=$root/build-sanitize
    args=(-DTVK_SANITIZE=ON -DTVK_TESTS=ON -DTVK_BENCHMARKS=OFF)
    # Objects the library keeps alive on purpose until the program ends.
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [[ ${1:-} == --thread-sanitize ]]; then
    # Only the thread layer starts threads, so only the tests of threads need this build.
    build=$root/build-tsan
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    tests=(thread_test linklock_test backend_threads_test)
    cmake -S "$root" -B "$build" -DTVK_THREAD_SANITIZE=ON -DTVK_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)" --target "${tests[@]}"
    cd "$build"
    labels=$(IFS='|'; echo "${tests[*]}")
    exec ctest --output-on-failure -j "$(nproc)" --timeout 300 -L "^($labels)\$"
fi

bash "$root/scripts/build.sh" "$build" "${args[@]}"
# Tests run off screen; the desktop tests bring a virtual display of their own.
unset DISPLAY
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
