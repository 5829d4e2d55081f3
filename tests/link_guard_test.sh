#!/usr/bin/env bash
# Library code that reaches the back end, a compound's list or a window's
# shared data without the guard of its turn on the link does not compile:
# the command-line builder's send calls, the Platform commands and the
# accessors of that state take the caller's LinkGuard by reference, which a
# temporary cannot bind to. Each case below takes one function of the
# library's sources as it stands and rewrites its body the way a change that
# forgets the lock would, and the compiler must refuse it there. The
# untouched sources must compile with the same command, so a refusal is
# never a broken include path.
#
# Usage: link_guard_test.sh <C++ compiler> <source folder>
set -uo pipefail
cxx=$1
library=$2/library

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Whether a source compiles; the compiler's messages go to $work/messages.
compiles() {
    "$cxx" -std=c++17 -fsyntax-only -I "$library" "$1" > "$work/messages" 2>&1
}

# The source with the body of one function rewritten as a change that
# forgets the lock would write it: the function is the one whose definition
# starts with the line head, its body runs to the closing brace at the start
# of a line. "forget" takes no guard and passes none on; "temporary" makes a
# guard for the one statement instead, after the bookkeeping. The numbers
# of the body's first and last lines in the result go to the file range.
# Fails when no line is head or the body did not change.
rewrite() {
    local source=$1 head=$2 mode=$3 out=$4 range=$5
    awk -v head="$head" -v mode="$mode" -v range="$range" '
        BEGIN { found = 0 }
        inside && /^}/ { inside = 0; print first, written > range }
        inside {
            if ($0 ~ /^[ \t]*LinkGuard hold;/) next
            passed = mode == "forget" ? "" : "LinkGuard()"
            gsub(/\(hold, /, "(" (passed == "" ? "" : passed ", "))
            gsub(/\(hold\)/, "(" passed ")")
        }
        { print; written++ }
        $0 == head { found = 1; inside = 1; first = written + 1 }
        END { exit found ? 0 : 1 }' "$source" > "$out" || return 1
    ! cmp -s "$source" "$out"
}

# Whether the compiler's messages place an error in lines first to last of
# the source it was given.
refusedWithin() {
    local first last
    read -r first last < "$1"
    grep -oE "^[^:]*case\.cpp:[0-9]+:[0-9]+: error" "$work/messages" | cut -d: -f2 |
        awk -v first="$first" -v last="$last" '$1 >= first && $1 <= last { found = 1 } END { exit !found }'
}

# what | source (under library/) | first line of the function | rewrite
cases=(
    "a setter that forgets its guard|gobjects.cpp|void GObject::setVisible(bool flag) {|forget"
    "a setter that passes a guard of its own statement|gobjects.cpp|void GObject::setVisible(bool flag) {|temporary"
    "a creator that forgets its guard|ginteractors.cpp|GButton::GButton(std::string label) : label(label) {|forget"
    "a console line sent without a guard|console.cpp|void endLineConsole(LinkGuard& hold) {|forget"
    "a compound's reader that forgets its guard|gobjects.cpp|int GCompound::getElementCount() const {|forget"
    "a window's reader that forgets its guard|gwindow.cpp|bool GWindow::isVisible() const {|forget"
)

declare -A checked=()
for entry in "${cases[@]}"; do
    IFS='|' read -r what file head mode <<< "$entry"
    source=$library/$file
    if [[ -z ${checked[$file]:-} ]]; then
        checked[$file]=1
        compiles "$source" || { fail "$file does not compile as it stands:"; cat "$work/messages"; continue; }
    fi
    changed=$work/case.cpp
    if ! rewrite "$source" "$head" "$mode" "$changed" "$work/range"; then
        fail "$what: no function of $file begins with '$head' and takes a guard (update this case)"
        continue
    fi
    if compiles "$changed"; then
        fail "$what ($file, $head) compiles"
    elif ! refusedWithin "$work/range"; then
        fail "$what ($file) is refused, but not in the function that forgot its guard:"
        cat "$work/messages"
    fi
done

if [[ $failures -gt 0 ]]; then
    echo "$failures way(s) to forget the link lock compile"
    exit 1
fi
echo "${#cases[@]} ways to forget the link lock are refused by the compiler"
