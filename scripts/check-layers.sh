#!/usr/bin/env bash
# Fails when a source file includes a header of a folder its row of the folder table in
# docs/architecture.md does not allow ("may use"), or when a library's CMake link line names a
# library of such a folder. The table is the one source: this script only reads it.
# usage: check-layers.sh [root]   (root: the checkout, by default the one this script is in)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
table=docs/architecture.md

# The folder table's rows, one a line: "folder|library|allowed folders, space-separated".
# A folder is named as the "may use" column names it: relative to src/ ("host", "preview/view"),
# or "resources"; "platform/*" stands for every platform folder, "Qt only" and "nothing" for none.
rows="$(awk -F'|' '
    /^## / { inTable = ($0 ~ /^## Folders and layers/) }
    !inTable || NF < 6 || $2 !~ /`(src\/[^`]*|resources\/)`/ { next }
    {
        folder = $2; gsub(/[` ]/, "", folder); sub(/^src\//, "", folder); sub(/\/$/, "", folder)
        library = $3; gsub(/[` ]/, "", library)
        n = split($5, names, ","); allowed = ""
        for (i = 1; i <= n; ++i) {
            name = names[i]; gsub(/[` ]/, "", name)
            if (name != "Qtonly" && name != "nothing" && name != "")
                allowed = allowed " " name
        }
        print folder "|" library "|" allowed
    }' "$table")"
if [ -z "$rows" ]; then
    echo "FAILED: no folder table found under \"## Folders and layers\" in $table" >&2
    exit 1
fi
folders="$(cut -d'|' -f1 <<<"$rows")"

# The table's folder a path lies in: the longest folder of the table it lies under.
folderOf() {
    local path="$1" best="" f dir
    while read -r f; do
        if [ "$f" = resources ]; then dir=resources/; else dir="src/$f/"; fi
        if [[ "$path" == "$dir"* ]] && [ ${#f} -gt ${#best} ]; then best="$f"; fi
    done <<<"$folders"
    echo "$best"
}

# Whether folder may use other, by the table.
mayUse() {
    local folder="$1" other="$2" allowed name
    [ "$folder" = "$other" ] && return 0
    allowed="$(awk -F'|' -v f="$folder" '$1 == f { print $3 }' <<<"$rows")"
    for name in $allowed; do
        # shellcheck disable=SC2053 # the name may be a pattern such as platform/*
        [[ "$other" == $name ]] && return 0
    done
    return 1
}

failed=0
while IFS= read -r -d '' file; do
    folder="$(folderOf "$file")"
    if [ -z "$folder" ]; then
        echo "$file: lies in no folder of the table in $table"
        failed=1
        continue
    fi
    while IFS= read -r included; do
        # What the build makes (moc's output for a class declared in a .cpp) is no one's layer.
        [[ "$included" == *.moc || "$included" == moc_* ]] && continue
        # A name with a folder is found from src/; a bare name beside the file including it,
        # else among the resources (whose folder every user of them has on its include path).
        if [[ "$included" == */* ]]; then
            target="src/$included"
        elif [ -e "$(dirname "$file")/$included" ]; then
            target="$(dirname "$file")/$included"
        else
            target="resources/$included"
        fi
        if [ ! -e "$target" ]; then
            echo "$file: includes \"$included\", which is no header of the source tree"
            failed=1
            continue
        fi
        other="$(folderOf "$target")"
        if ! mayUse "$folder" "$other"; then
            echo "$file: includes \"$included\" of $other, which $folder may not use"
            failed=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src resources \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

# The libraries a folder's CMake file links: "target_link_libraries(<own> ...)" up to its ")".
while IFS='|' read -r folder library _; do
    if [ "$folder" = resources ]; then cmakeFile=resources/CMakeLists.txt; else
        cmakeFile="src/$folder/CMakeLists.txt"; fi
    [ -f "$cmakeFile" ] || continue
    linked="$(awk -v lib="$library" '
        !inCall && $0 ~ "target_link_libraries\\(" lib "[ )]" { inCall = 1; sub(/.*target_link_libraries\(/, "") }
        inCall { line = $0; sub(/\).*/, "", line); print line; if ($0 ~ /\)/) inCall = 0 }
        ' "$cmakeFile" | tr ' ' '\n' | grep '^qf_' | grep -vx "$library" || true)"
    for other in $linked; do
        otherFolder="$(awk -F'|' -v l="$other" '$2 == l { print $1 }' <<<"$rows")"
        if [ -z "$otherFolder" ]; then
            echo "$cmakeFile: $library links $other, a library the table in $table does not name"
            failed=1
        elif ! mayUse "$folder" "$otherFolder"; then
            echo "$cmakeFile: $library links $other of $otherFolder, which $folder may not use"
            failed=1
        fi
    done
done <<<"$rows"

if [ "$failed" -ne 0 ]; then
    echo "FAILED: the folder table in $table (\"may use\") does not allow the uses above" >&2
    exit 1
fi
