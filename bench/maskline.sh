#!/usr/bin/env bash
# Line 1 of a 10 MB single-line settings file through the text reader, beside a plain read of
# the same bytes into memory, both as the median of several runs in this one invocation.
# Usage: bench/maskline.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"
file="$dir/QFOPT.dat"

{ head -c $((10 * 1024 * 1024)) /dev/zero | tr '\0' 'm'; printf '\r\n*.ignored\r\n'; } >"$file"

line_ms=$("$bench" maskline "$file" | sed -n 's/^median_ms=//p')
plain_ms=$("$bench" maskline --plain "$file" | sed -n 's/^median_ms=//p')
awk -v a="$line_ms" -v b="$plain_ms" 'BEGIN {
    printf "settings line 1 of 10 MB: median_ms=%.2f plain_read_ms=%.2f ratio=%.2f\n", a, b, a / b }'
