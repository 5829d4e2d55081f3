#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this machine still lacks to build
# and run the project. "demo" needs the compiler, CMake, the JDK and binutils
# (addr2line finds the source lines of a crash report's stack trace); "test"
# adds GoogleTest, Google Benchmark, clang's fuzzing runtime, JUnit 5 (the back
# end's own unit tests), the virtual display of the desktop tests and Ninja
# (run-program.sh is tested with CMAKE_GENERATOR=Ninja in its environment).
set -euo pipefail

packages=(g++ make cmake default-jdk binutils)
if [[ ${1:-demo} == test ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
               junit5 xvfb openbox xdotool x11-utils xclip ninja-build)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
