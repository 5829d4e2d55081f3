#!/usr/bin/env bash
# The library as another project uses it. Installs it from a build folder
# into a prefix other than the one it was configured with, builds a small
# outside project against it with find_package(tvk) and runs its program
# from a folder of its own with no tvk.jar anywhere near: it must take the
# installed one. The same after the prefix is moved, and for an
# installation staged with DESTDIR. Then builds and runs a single file with
# scripts/run-program.sh.
# Usage: package_test.sh <build-folder> <source-root>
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

mkdir "$work/elsewhere"
# Builds the outside project against the package under prefix and runs its
# program, copied away from the tvk.jar put beside it, from a folder with
# no tvk.jar; prints its output and then its standard error.
runAgainst() {   # prefix name
    cmake -S "$root/tests/package" -B "$work/$2" -DCMAKE_PREFIX_PATH="$1" >/dev/null
    cmake --build "$work/$2" >/dev/null
    cp "$work/$2/hello" "$work/elsewhere/$2"
    # Reading the output to its end waits for the back end to write it all.
    (cd "$work/elsewhere" && "./$2" < /dev/null 2>"$work/$2.err" | cat)
    cat "$work/$2.err"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The class-data archive is made again beside the installed jar, for it.
if [[ -f $build/tvk.jsa ]]; then
    [[ -s $work/prefix/share/tvk/tvk.jsa ]] || fail "no class-data archive beside the installed tvk.jar"
    echo "ok: class-data archive installed beside tvk.jar"
fi
expect "hello 14" "$(runAgainst "$work/prefix" installed)" "installed under another prefix, run with its tvk.jar"
expect "own main 42
This program defines main instead of Main, so the back end that draws windows was never started: define Main instead of main" \
    "$(cd "$work/elsewhere" && "$work/installed/own_main" < /dev/null)" "program with its own main"

# Moved, its archive no longer fits the jar: the JVM passes it over unheard.
mv "$work/prefix" "$work/moved"
expect "hello 14" "$(runAgainst "$work/moved" moved)" "moved installation, run with its tvk.jar"
mv "$work/moved/share/tvk/tvk.jar" "$work/moved/share/tvk/away.jar"
expect "The back end tvk.jar was not found: looked for $work/elsewhere/tvk.jar, $work/moved/share/tvk/tvk.jar, and tvk.jar in the current folder" \
    "$(cd "$work/elsewhere" && ./moved < /dev/null 2>&1)" "the moved installation is where the program looks"

DESTDIR=$work/stage cmake --install "$build" --prefix /opt/tvk-package-test >/dev/null
expect "hello 14" "$(runAgainst "$work/stage/opt/tvk-package-test" staged)" "installation staged with DESTDIR, run with its tvk.jar"

cp "$root/tests/package/hello.cpp" "$work/single.cpp"
output=$(TVK_BUILD_DIR=$build bash "$root/scripts/run-program.sh" "$work/single.cpp" < /dev/null | cat)
expect "hello 14" "$output" "single file built and run by run-program.sh"
