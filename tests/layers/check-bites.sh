#!/usr/bin/env bash
# The layer check fails on what the folder table does not allow, and names it: each case plants
# one wrong use (or narrows the table) in a copy of the tree and expects the check to fail with
# the line that names the file and what it uses. The copy as it is must pass, so each failure is
# the planted one's.
# usage: check-bites.sh <checkout>
set -euo pipefail
source_root="$1"
check="$source_root/scripts/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$source_root/src" "$source_root/resources" "$source_root/docs" "$work/tree/"
}

fresh_copy
if ! "$check" "$work/tree" >"$work/out" 2>&1; then
    echo "FAILED: the unchanged copy does not pass:" >&2
    cat "$work/out" >&2
    exit 1
fi

failures=0
# Plants what into a fresh copy of file (appended, or for the table a sed script run on it) and
# expects the check to fail with a line holding expected.
bite() {
    local name="$1" file="$2" plant="$3" expected="$4"
    fresh_copy
    if [[ "$file" == *.md ]]; then
        sed -i "$plant" "$work/tree/$file"
        if cmp -s "$source_root/$file" "$work/tree/$file"; then
            echo "FAILED ($name): the table was not changed; its row has moved" >&2
            failures=$((failures + 1))
            return
        fi
    else
        printf '%s\n' "$plant" >>"$work/tree/$file"
    fi
    if "$check" "$work/tree" >"$work/out" 2>&1; then
        echo "FAILED ($name): the check passed" >&2
        failures=$((failures + 1))
    elif ! grep -qF -- "$expected" "$work/out"; then
        echo "FAILED ($name): expected a line with: $expected; the check said:" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    fi
}

bite 'the bottom layer reaching up' src/host/FileOps.cpp '#include "forms/Sdimain.h"' \
    'src/host/FileOps.cpp: includes "forms/Sdimain.h" of forms, which host may not use'
bite 'the text core reaching its view' src/preview/PreviewText.h \
    '#include "preview/view/PreviewEdit.h"' \
    'src/preview/PreviewText.h: includes "preview/view/PreviewEdit.h" of preview/view, which preview may not use'
bite 'the entry skipping the windows' src/app/Sdiapp.cpp '#include "preview/view/PreviewEdit.h"' \
    'src/app/Sdiapp.cpp: includes "preview/view/PreviewEdit.h" of preview/view, which app may not use'
bite 'a header that is nowhere' src/settings/MaskFile.cpp '#include "settings/Gone.h"' \
    'src/settings/MaskFile.cpp: includes "settings/Gone.h", which is no header of the source tree'
bite 'a link line beyond the row' src/host/CMakeLists.txt \
    'target_link_libraries(qf_host PUBLIC qf_platform_text)' \
    'src/host/CMakeLists.txt: qf_host links qf_platform_text of platform/text, which host may not use'
# The table is what the check reads: a row that no longer allows a use makes that use fail.
bite 'a row narrowed in the table' docs/architecture.md \
    '/^| `src\/settings\/`/s/| host |$/| nothing |/' \
    'src/settings/MaskFile.cpp: includes "host/'
[ "$failures" -eq 0 ]
