#!/usr/bin/env bash
# Builds a program of your own with the library and runs it from the folder
# you are in (so the names of files it opens are relative to it).
# Usage: bash <this project>/scripts/run-program.sh main.cpp [more.cpp...] [--] [arguments...]
# The leading arguments that end in .cpp are the program's source files, up
# to the first that does not or up to "--"; the program is named after the
# first, and the arguments after them are the program's own (one that ends
# in .cpp goes after "--").
# The library is built first, into build/ of this project, when it is not
# yet (a few minutes, once). Each program then gets a build folder of its
# own, build/programs/<name>-<code>/ (the code is made from the full paths
# of its source files), with the program and tvk.jar in build/ inside it: a
# hello.cpp in another folder never shares it, also when both run at the
# same time.
# Your code is compiled with the warnings -Wall -Wextra, which point at
# slips such as `if (total = 3)`; TVK_WARNINGS=OFF before the command
# compiles it without.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sources=()
while [[ $# -gt 0 && $1 == *.cpp ]]; do
    if [[ ! -f $1 ]]; then
        echo "run-program.sh: no file $1 (an argument for the program that ends in .cpp goes after --)" >&2
        exit 2
    fi
    sources+=("$(realpath "$1")")
    shift
done
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "usage: bash $0 main.cpp [more.cpp...] [--] [arguments...]" >&2
    exit 2
fi
if [[ $# -gt 0 && $1 == -- ]]; then
    shift
fi
name=$(basename "${sources[0]%.*}")
name=${name//[^A-Za-z0-9_]/_}
code=$(IFS=$'\n'; printf '%s' "${sources[*]}" | sha1sum | cut -c1-12)

bash "$root/scripts/install-deps.sh" demo
build=${TVK_BUILD_DIR:-$root/build}
mkdir -p "$build/programs"

# Programs started at the same time build the library one after the other:
# two builds in one folder at once would spoil each other.
{
    flock 9
    if [[ ! -f $build/CMakeCache.txt ]]; then
        echo "Building the library (the first time takes a few minutes)..." >&2
        cmake -S "$root" -B "$build" -DTVK_TESTS=OFF -DTVK_BENCHMARKS=OFF >/dev/null
    fi
    cmake --build "$build" --target tvk tvk_main tvk_backend -j "$(nproc)" >/dev/null
} 9>"$build/programs/.library.lock"

project=$build/programs/$name-$code
mkdir -p "$project"
# The same program run twice at once is built once, then run twice. The
# target has a name of its own, as CMake keeps names such as "all" for
# itself; the program is still called after its first file.
{
    flock 9
    cat > "$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project($name CXX)
set(TVK_WARNINGS [==[${TVK_WARNINGS:-ON}]==])
find_package(tvk REQUIRED)
tvk_add_program(tvk_program$(printf ' [==[%s]==]' "${sources[@]}"))
set_target_properties(tvk_program PROPERTIES OUTPUT_NAME $name)
CMAKE
    cmake -S "$project" -B "$project/build" -Dtvk_DIR="$build" >/dev/null
    cmake --build "$project/build" >/dev/null
} 9>"$project/.lock"
exec "$project/build/$name" "$@"
