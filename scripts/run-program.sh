#!/usr/bin/env bash
# Builds one source file of your own with the library and runs it from the
# folder you are in (so the names of files it opens are relative to it).
# Usage: bash <this project>/scripts/run-program.sh hello.cpp [arguments...]
# The program is built into build/programs/<name>/ with tvk.jar beside it;
# the library is built first when it is not yet (a few minutes, once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -lt 1 || ! -f $1 ]]; then
    echo "usage: bash $0 program.cpp [arguments...]" >&2
    exit 2
fi
source_file=$(realpath "$1")
shift
name=$(basename "${source_file%.*}")
name=${name//[^A-Za-z0-9_]/_}

bash "$root/scripts/install-deps.sh" demo
build=${TVK_BUILD_DIR:-$root/build}
if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "Building the library (the first time takes a few minutes)..." >&2
    cmake -S "$root" -B "$build" -DTVK_TESTS=OFF -DTVK_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target tvk tvk_main tvk_backend -j "$(nproc)" >/dev/null

project=$build/programs/$name
mkdir -p "$project"
cat > "$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project($name CXX)
find_package(tvk REQUIRED)
tvk_add_program($name [==[$source_file]==])
CMAKE
# The archive maker gives the program's copy of tvk.jar a class-data archive.
cmake -S "$project" -B "$project/build" -Dtvk_DIR="$build" \
    -DTVK_ARCHIVE_MAKER="$root/backend/make-archive.cmake" >/dev/null
cmake --build "$project/build" >/dev/null
exec "$project/build/$name" "$@"
