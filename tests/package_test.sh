#!/usr/bin/env bash
# Installs the library from a build folder into a temporary prefix, builds a
# small outside project against it with find_package(tvk), runs its programs
# from another folder, then builds and runs a single file with
# scripts/run-program.sh. Usage: package_test.sh <build-folder> <source-root>
set -euo pipefail
build=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }
expect() {   # expected actual what
    [[ $2 == "$1" ]] || fail "$3: expected [$1], got [$2]"
    echo "ok: $3"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The class-data archive is made again beside the installed jar, for it.
if [[ -f $build/tvk.jsa ]]; then
    [[ -s $work/prefix/share/tvk/tvk.jsa ]] || fail "no class-data archive beside the installed tvk.jar"
    echo "ok: class-data archive installed beside tvk.jar"
fi
cmake -S "$root/tests/package" -B "$work/project" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/project" >/dev/null
mkdir "$work/elsewhere"
cd "$work/elsewhere"

# Reading the output to its end waits for the back end to write it all.
expect "hello 14" "$("$work/project/hello" < /dev/null | cat)" "installed Main program"
expect "own main 42
This program defines main instead of Main, so the back end that draws windows was never started: define Main instead of main" \
    "$("$work/project/own_main" < /dev/null)" "program with its own main"

cp "$root/tests/package/hello.cpp" "$work/single.cpp"
output=$(TVK_BUILD_DIR=$build bash "$root/scripts/run-program.sh" "$work/single.cpp" < /dev/null | cat)
expect "hello 14" "$output" "single file built and run by run-program.sh"
