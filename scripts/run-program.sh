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
# same time. Run again, it runs the program at once when nothing that went
# into it changed: its source files and the headers they include, the
# library and tvk.jar; otherwise it builds again what the change reaches.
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

build=${TVK_BUILD_DIR:-$root/build}
project=$build/programs/$name-$code
program=$project/build/$name
# The target has a name of its own, as CMake keeps names such as "all" for
# itself; the program is still called after its first file.
project_text=$(cat <<CMAKE
cmake_minimum_required(VERSION 3.25)
project($name CXX)
set(TVK_WARNINGS [==[${TVK_WARNINGS:-ON}]==])
find_package(tvk REQUIRED)
tvk_add_program(tvk_program$(printf ' [==[%s]==]' "${sources[@]}"))
set_target_properties(tvk_program PROPERTIES OUTPUT_NAME $name)
CMAKE
)

# What the library in the build folder is made from, and what of it a
# program is built with.
library_sources=("$root/CMakeLists.txt" "$root/cmake" "$root/library" "$root/backend")
library_parts=("$build/libtvk.a" "$build/libtvk_main.a" "$build/tvk.jar"
               "$build/tvkConfig.cmake" "$build/tvkTargets.cmake" "$build/tvkProgram.cmake")
# Each stamp is made when its build begins and put in place when the build
# has succeeded: a file changed since, even during the build, is newer.
library_stamp=$build/programs/.library-built
program_stamp=$project/.program-built
program_inputs=$project/program-inputs.txt

# Configures a build folder with Makefiles, whatever generator the
# environment names (CMAKE_GENERATOR, with the platform or toolset that go
# with some): the program's dependencies are read from the compiler's .o.d
# files beside its objects, which Ninja, for one, takes into a log of its
# own; and make comes with the rest of what the script installs.
configure() {   # cmake arguments...
    env -u CMAKE_GENERATOR_PLATFORM -u CMAKE_GENERATOR_TOOLSET cmake -G "Unix Makefiles" "$@" >/dev/null
}

# Whether any of the paths, or anything under them, is newer than the stamp
# or gone, or there is no stamp.
changedSince() {   # stamp path...
    local stamp=$1 newer
    shift
    [[ -f $stamp ]] || return 0
    newer=$(find "$@" -newer "$stamp" -print -quit 2>/dev/null) || return 0
    [[ -n $newer ]]
}

libraryBuilt() {
    local part
    for part in "${library_parts[@]}"; do
        [[ -f $part ]] || return 1
    done
    ! changedSince "$library_stamp" "${library_sources[@]}"
}

# Built from this project text, in a build folder made with Makefiles (one
# that an earlier run left to another generator, say Ninja, listed none of
# the program's sources, and is made anew), with nothing it was built from
# changed since.
programBuilt() {
    local inputs
    [[ -x $program && -f $program_inputs && -f $project/CMakeLists.txt && -f $project/build/Makefile ]] || return 1
    [[ $(< "$project/CMakeLists.txt") == "$project_text" ]] || return 1
    mapfile -t inputs < "$program_inputs"
    ! changedSince "$program_stamp" "${inputs[@]}"
}

# Every file the program was built from, as the compiler listed them (its
# sources and the headers they include), the source files named on the
# command line whatever those lists hold, and the library's parts. The
# files its project made in its own build folder are left out: the project
# text decides them.
programInputs() {
    find "$project/build/CMakeFiles/tvk_program.dir" -name '*.o.d' -exec cat {} + |
        awk -v own="$project/" '{
            gsub(/\\ /, "\001"); gsub(/\\#/, "#"); gsub(/\$\$/, "$"); sub(/\\$/, "")
            for (i = 1; i <= NF; i++) {
                if ($i ~ /:$/ || index($i, own) == 1) continue
                gsub(/\001/, " ", $i)
                print $i
            }
        }' | sort -u
    printf '%s\n' "${sources[@]}" "${library_parts[@]}"
}

# Programs started at the same time build the library one after the other:
# two builds in one folder at once would spoil each other.
buildLibrary() {
    {
        flock 9
        libraryBuilt && return
        touch "$library_stamp.new"
        if [[ ! -f $build/CMakeCache.txt ]]; then
            echo "Building the library (the first time takes a few minutes)..." >&2
            configure -S "$root" -B "$build" -DTVK_TESTS=OFF -DTVK_BENCHMARKS=OFF
        fi
        cmake --build "$build" --target tvk tvk_main tvk_backend -j "$(nproc)" >/dev/null
        mv "$library_stamp.new" "$library_stamp"
    } 9>"$build/programs/.library.lock"
}

# The same program run twice at once is built once, then run twice.
buildProgram() {
    {
        flock 9
        programBuilt && return
        if [[ ! -f $project/CMakeLists.txt || $(< "$project/CMakeLists.txt") != "$project_text" ]]; then
            rm -f "$program_stamp"
            printf '%s\n' "$project_text" > "$project/CMakeLists.txt"
        fi
        touch "$program_stamp.new"
        if [[ ! -f $project/build/CMakeCache.txt || ! -f $project/build/Makefile ]]; then
            rm -rf "$project/build"
            configure -S "$project" -B "$project/build" -Dtvk_DIR="$build"
        fi
        cmake --build "$project/build" >/dev/null
        programInputs > "$program_inputs.new"
        mv "$program_inputs.new" "$program_inputs"
        mv "$program_stamp.new" "$program_stamp"
    } 9>"$project/.lock"
}

# A run with nothing changed checks no packages and builds nothing.
if ! { libraryBuilt && programBuilt; }; then
    bash "$root/scripts/install-deps.sh" demo
    mkdir -p "$build/programs" "$project"
    buildLibrary
    buildProgram
fi
exec "$program" "$@"
