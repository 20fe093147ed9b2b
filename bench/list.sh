#!/usr/bin/env bash
# The file list's re-read of a 100,000-file directory with 2 and with 10 masks, each beside its
# floor (one getdents pass with the entry types, a case-blind match, a sort of the kept names)
# taken in turns in the same run; scrolling the read list; and what switching the list to a
# 1,000,000-file directory adds to the peak memory, beside what the floor adds.
# Usage: bench/list.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"

"$bench" populate files "$dir/100k" 100000
"$bench" populate files "$dir/1m" 1000000
two='*.cs;*.vol'
ten='*.cs;*.vol;*.txt;*.ini;*.cfg;*.mis;*.bak;*.log;*.dsc;*.hlp'

figures "list re-read, 100,000 files, 2 masks" 1.5 list "$dir/100k" "$two"
figures "list re-read, 100,000 files, 10 masks" 1.5 list "$dir/100k" "$ten"
echo "list scroll to the end: $("$bench" list-scroll "$dir/100k" "$two")" \
    "(one frame is 16.7 ms)"
added() { "$bench" list-memory "$@" | sed -n 's/.*added_kb=\([0-9]*\).*/\1/p'; }
list_kb=$(added "$dir/1m" "$two")
floor_kb=$(added --floor "$dir/1m" "$two")
awk -v a="$list_kb" -v b="$floor_kb" 'BEGIN {
    printf "list memory, 1,000,000 files, 2 masks: added_kb=%d floor_kb=%d ratio=%.2f (goal: ratio at most 1.5)\n",
        a, b, a / b }'
