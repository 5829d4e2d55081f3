#!/usr/bin/env bash
# Builds the library, the back end and every test, then runs all the tests;
# then builds the fuzzers (clang's libFuzzer over the library built with the
# fuzzing instrumentation, into build-fuzz/) and runs each from its seeds.
# With --sanitize, builds into build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak detection on) and runs the tests there,
# all but those that exercise only the Java back end, which is the same jar
# in every build. With --thread-sanitize, builds only the tests that start
# threads into build-tsan/ with ThreadSanitizer and runs them there: a data
# race fails them. They are the thread layer's tests and those of threads
# that draw, print and wait for events at once (on the scripted back end and
# end to end through tvk.jar).
#
# Each is one configuration of CMakePresets.json (plain, fuzz, sanitize,
# thread-sanitize); any further arguments go to ctest, so that
#     bash scripts/test.sh -L '^unit$'
# builds everything but runs one tier (the fuzzers then run only when the
# tier is fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test

presets=(plain fuzz)
case ${1:-} in
    --sanitize) presets=(sanitize); shift ;;
    --thread-sanitize) presets=(thread-sanitize); shift ;;
esac
jobs=$(nproc)

cd "$root"
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    # Tests run off screen (the preset unsets DISPLAY); the desktop tests
    # bring a virtual display of their own. A build without the tier asked
    # for (the fuzzing build has the fuzz tier alone) runs nothing.
    no_tests=error
    [[ $# -gt 0 ]] && no_tests=ignore
    ctest --preset "$preset" -j "$jobs" --no-tests="$no_tests" "$@"
done
