#!/usr/bin/env bash
# Library code that reaches the back end, a compound's list or a window's
# shared data without the guard of its turn on the link does not compile:
# the command-line builder's send calls, the Platform commands as a unit
# reaches them (through its pp, a PlatformLink) and the accessors of that
# state take the caller's LinkGuard by reference, which a temporary cannot
# bind to. Each case below takes one function of the library's sources as it
# stands and rewrites its body the way a change that forgets the lock would,
# and the compiler must refuse it there. The untouched sources must compile
# with the same command, so a refusal is never a broken include path.
#
# The public Platform members take a turn of their own, apart from the
# unit's bookkeeping, so a unit must not reach them: through its pp they are
# hidden (a case below), and no unit but the platform's own names
# getPlatform() other than to fill its pp, or the Platform class itself.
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
# guard for the one statement instead, after the bookkeeping; "unguarded"
# keeps its guard but calls the platform's commands through pp without it,
# as a program calls the public members. The numbers of the body's first
# and last lines in the result go to the file range. Fails when no line is
# head or the body did not change.
rewrite() {
    local source=$1 head=$2 mode=$3 out=$4 range=$5
    awk -v head="$head" -v mode="$mode" -v range="$range" '
        BEGIN { found = 0 }
        inside && /^}/ { inside = 0; print first, written > range }
        inside && mode == "unguarded" && /pp->/ {
            gsub(/\(hold, /, "(")
            gsub(/\(hold\)/, "()")
        }
        inside && mode != "unguarded" {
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
    "a setter that calls the public member through its pp|gobjects.cpp|void GObject::setVisible(bool flag) {|unguarded"
    "a query that calls the public member through its pp|gwindow.cpp|double getScreenWidth() {|unguarded"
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

# ---- No way around pp ----
# The platform's own sources, which alone may name the public Platform.
platform_sources=(platform.h platform.cpp platform_commands.cpp platform_files.cpp platform_members.cpp
                  private/platformlink.h private/platformpointer.h)
for file in "${platform_sources[@]}"; do
    [[ -f $library/$file ]] || fail "no platform source $file (update this list)"
done
is_platform_source() {
    local file=$1 entry
    for entry in "${platform_sources[@]}"; do [[ $file == "$entry" ]] && return 0; done
    return 1
}

# The lines of a source, comments aside, that reach the public Platform: a
# call of getPlatform() but the one that fills pp, a member named with
# Platform::, a pointer or reference to a Platform.
public_platform_uses() {
    perl -0pe 's:/\*.*?\*/::gs; s://[^\n]*::g' "$1" |
        grep -nP '\bgetPlatform\s*\(|\bPlatform\s*(::|[*&])' |
        grep -vP '^\d+:PlatformPointer pp = \{getPlatform\(\)\};\s*$'
}

mapfile -t library_sources < <(cd "$library" && find . -name '*.h' -o -name '*.cpp' | sed 's:^\./::' | sort)
for file in "${library_sources[@]}"; do
    is_platform_source "$file" && continue
    while read -r use; do
        [[ -n $use ]] && fail "$file reaches the public Platform, apart from its pp: line $use"
    done < <(public_platform_uses "$library/$file")
done

# The same check finds each way around pp planted in a unit.
planted_uses=("getPlatform()->clear(gw);" "Platform* platform = getPlatform();"
              "pp->Platform::setVisible(this, flag);")
for use in "${planted_uses[@]}"; do
    { cat "$library/gobjects.cpp"; printf 'void planted() {\n    %s\n}\n' "$use"; } > "$work/planted.cpp"
    [[ -n $(public_platform_uses "$work/planted.cpp") ]] || fail "a unit that writes '$use' passes the check"
done

if [[ $failures -gt 0 ]]; then
    echo "$failures way(s) to forget the link lock compile or pass"
    exit 1
fi
echo "${#cases[@]} ways to forget the link lock are refused by the compiler," \
     "and no unit reaches the public Platform apart from its pp"
