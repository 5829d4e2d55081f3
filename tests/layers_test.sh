#!/usr/bin/env bash
# The transport (library/private/link/: launching the back end and asking
# its display, the link, the replies, command lines and the sizes the back
# end takes, the id tables, the plain link state, the lock and the pixel
# replies) sits below the program's objects: none of its sources includes a
# header from outside its folder but the core ones below, directly or
# through another header, declares a function of the object units or calls
# one. Whatever is added to the folder is held to the same rule. Event lines
# reach the program through the receiver that start-up gives the transport.
#
# Usage: layers_test.sh <source folder> <the built library archive>
set -uo pipefail
root=$1
archive=$2
library=$root/library

transport_folder=private/link
# What the transport may include of the library besides its own folder: the
# core utilities, the collections, the geometric values and colour texts.
allowed_headers=(error.h strlib.h tokenscanner.h base64.h hashcode.h gtypes.h vector.h grid.h
                 map.h stack.h hashmap.h queue.h private/charclass.h private/genericio.h
                 private/colortext.h)
# The units of the program's objects, whose functions the transport must not
# call: these units of library/ and every source of the objects' own folder.
object_units=(gobjects gobjects_labels gobjects_lines gobjects_ovals gwindow gevents gtimer
              ginteractors gtextarea gbufferedimage goptionpane sound console simpio filelib)
objects_folder=private/objects

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The sources of a folder of library/, as paths from library/.
folder_sources() {
    local file
    for file in "$library/$1"/*.h "$library/$1"/*.cpp; do
        [[ -f $file ]] && echo "${file#"$library/"}"
    done
}
mapfile -t transport_files < <(folder_sources "$transport_folder")
[[ ${#transport_files[@]} -gt 0 ]] || { echo "no transport sources under $library/$transport_folder"; exit 1; }

is_allowed() {
    local header=$1 entry
    for entry in "${allowed_headers[@]}"; do [[ $header == "$entry" ]] && return 0; done
    [[ $header == "$transport_folder/"* ]]
}

# ---- Includes, followed through every library header they reach ----
declare -A seen=()
check_includes() {
    local file=$1 chain=$2 header
    while read -r header; do
        [[ -f $library/$header ]] || continue     # a standard or system header
        if ! is_allowed "$header"; then
            fail "$chain includes $header, a header above the transport"
            continue
        fi
        if [[ -z ${seen[$header]:-} ]]; then
            seen[$header]=1
            check_includes "$header" "$chain -> $header"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$library/$file")
}
for file in "${transport_files[@]}"; do
    check_includes "$file" "$file"
done

# ---- Functions of the object units ----
object_sources=()
for unit in "${object_units[@]}"; do
    [[ -f $library/$unit.cpp ]] || { fail "no object unit $unit.cpp (update this list)"; continue; }
    object_sources+=("$unit.cpp")
done
mapfile -t -O "${#object_sources[@]}" object_sources < <(folder_sources "$objects_folder" | grep '\.cpp$')

# The archive names each object by its source's file name alone, so a name
# that two folders share would hide which source a symbol belongs to.
member_of() {     # a source's path from library/
    echo "${1##*/}.o"
}
mapfile -t shared_names < <(find "$library" -name '*.cpp' -printf '%f\n' | sort | uniq -d)
for name in "${shared_names[@]}"; do
    fail "two library sources are named $name: the archive cannot tell them apart"
done
object_members=()
for source in "${object_sources[@]}"; do object_members+=("$(member_of "$source")"); done

# The archive's symbols, read once: "member kind symbol" lines.
archive_symbols=$(mktemp)
trap 'rm -f "$archive_symbols"' EXIT
nm "$archive" 2>/dev/null | awk '
    /:$/ { member = substr($0, 1, length($0) - 1); next }
    NF == 3 { print member, $2, $3 }
    NF == 2 { print member, $1, $2 }' > "$archive_symbols"
[[ -s $archive_symbols ]] || { echo "cannot read the symbols of $archive"; exit 1; }

member_symbols() {     # archive member, "defined" or "undefined"
    awk -v member="$1" -v want="$2" '$1 == member && (($2 == "U") == (want == "undefined")) { print $2, $3 }' \
        "$archive_symbols"
}

# Functions the object units define for themselves (strong text symbols:
# inline functions and templates are weak, emitted wherever they are used).
declare -A object_symbol=()
declare -A object_function=()
for member in "${object_members[@]}"; do
    mapfile -t symbols < <(member_symbols "$member" defined | awk '$1 == "T" { print $2 }')
    [[ ${#symbols[@]} -gt 0 ]] || continue
    mapfile -t names < <(printf '%s\n' "${symbols[@]}" | c++filt)
    for i in "${!symbols[@]}"; do
        object_symbol[${symbols[$i]}]=$member
        name=${names[$i]%%(*}
        name=${name%%\[*}
        # Free functions only: a member function's name means nothing alone.
        [[ $name =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] && object_function[$name]=$member
    done
done
[[ ${#object_symbol[@]} -gt 0 ]] || { echo "no object-unit functions found in $archive"; exit 1; }

# Calls: no transport object refers to a function an object unit defines.
for file in "${transport_files[@]}"; do
    [[ $file == *.cpp ]] || continue
    while read -r _ symbol; do
        if [[ -n $symbol && -n ${object_symbol[$symbol]:-} ]]; then
            fail "$file calls $(echo "$symbol" | c++filt), defined in ${object_symbol[$symbol]%.o}"
        fi
    done < <(member_symbols "$(member_of "$file")" undefined)
done

# Declarations: no transport source declares a free function of an object
# unit (comments aside), whether or not it calls it. A declaration starts a
# line with its result type; a call of a system function of the same name
# (pause) does not.
names=$(IFS='|'; echo "${!object_function[*]}")
declaration="^\\s*(?!return\\b|else\\b|case\\b|throw\\b)((static|extern|inline|\\[\\[noreturn\\]\\])\\s+)*[\\w:<>]+[\\s*&]+($names)\\s*\\("
for file in "${transport_files[@]}"; do
    while read -r name; do
        [[ -n $name ]] && fail "$file declares $name, a function of ${object_function[$name]%.o}"
    done < <(perl -0pe 's:/\*.*?\*/::gs; s://[^\n]*::g' "$library/$file" |
             grep -oP "$declaration" | grep -oP "($names)(?=\\s*\\($)")
done

if [[ $failures -gt 0 ]]; then
    echo "$failures fault(s) in the transport's layering"
    exit 1
fi
echo "the transport (${#transport_files[@]} sources) stands below the object units (${#object_function[@]} functions)"
