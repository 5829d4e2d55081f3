#!/usr/bin/env bash
# The library as another project uses it. Installs it from a build folder
# into a prefix other than the one it was configured with, builds a small
# outside project against it with find_package(tvk) and runs its program
# from a folder of its own with no tvk.jar anywhere near: it must take the
# installed one. The same after the prefix is moved, and for an
# installation staged with DESTDIR. Then builds and runs two single files
# of one name, in two folders, at the same time with scripts/run-program.sh.
# Usage: package_test.sh <build-folder> <source-root>
set -euo pipefail
build=$1
root=$2
work=$(mktemp -d)
# The folders run-program.sh made in the build folder for this test's files.
programFolders() {
    grep -l -F "$work/" "$build"/programs/*/CMakeLists.txt 2>/dev/null | xargs -r -n1 dirname
}
cleanUp() {
    programFolders | xargs -r rm -rf
    rm -rf "$work"
}
trap cleanUp EXIT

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
# The program's own copy of the jar gets an archive made for it, which the JVM takes.
if [[ -f $build/tvk.jsa ]]; then
    java -XX:SharedArchiveFile="$work/installed/tvk.jsa" -Xshare:on -jar "$work/installed/tvk.jar" package \
        < /dev/null > "$work/archive.out" 2>&1 \
        || fail "the archive beside a program built against the package is refused: $(cat "$work/archive.out")"
    echo "ok: a program built against the package gets a class-data archive of its own"
fi
# A new back end installed under the prefix reaches the program at its next
# build, though its own sources did not change.
cp "$work/prefix/share/tvk/tvk.jar" "$work/tvk.jar.before"
(cd "$work" && echo "a newer back end" > newer.txt && jar uf "$work/prefix/share/tvk/tvk.jar" newer.txt)
cmake --build "$work/installed" >/dev/null
cmp -s "$work/prefix/share/tvk/tvk.jar" "$work/installed/tvk.jar" \
    || fail "the program's copy of tvk.jar stays the old one after the installed jar changed"
echo "ok: the program's copy of tvk.jar follows the installed one"
cp "$work/tvk.jar.before" "$work/prefix/share/tvk/tvk.jar"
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

# Two students' hello.cpp, run at the same time: each prints its own text,
# and each has a build folder of its own.
for who in first second; do
    mkdir "$work/$who"
    sed "s/\"hello \"/\"$who \"/" "$root/tests/package/hello.cpp" > "$work/$who/hello.cpp"
    (cd "$work/$who" && TVK_BUILD_DIR=$build bash "$root/scripts/run-program.sh" hello.cpp < /dev/null \
        > "$work/$who.out" 2>&1) &
done
wait
expect "first 14" "$(cat "$work/first.out")" "run-program.sh: the first hello.cpp"
expect "second 14" "$(cat "$work/second.out")" "run-program.sh: the second hello.cpp, built at the same time"
folders=$(programFolders | sort)
expect 2 "$(echo "$folders" | sort -u | wc -l)" "run-program.sh: a build folder for each hello.cpp"
for folder in $folders; do
    [[ $(basename "$folder") == hello-* && -x $folder/build/hello && -f $folder/build/tvk.jar ]] \
        || fail "run-program.sh built elsewhere than build/programs/hello-<code>/build/: $folder"
done
echo "ok: run-program.sh builds into build/programs/hello-<code>/build/"
