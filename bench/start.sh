#!/usr/bin/env bash
# Starting the editor detached, beside a plain spawn-and-wait of the same trivial program, both
# as the median of several runs in this one invocation.
# Usage: bench/start.sh [path/to/quillfen-bench] [program]
source "$(dirname "$0")/common.sh"
program="${2:-/bin/true}"

start_ms=$("$bench" start "$program" | sed -n 's/^median_ms=//p')
spawn_ms=$("$bench" start --spawn "$program" | sed -n 's/^median_ms=//p')
awk -v a="$start_ms" -v b="$spawn_ms" 'BEGIN {
    printf "editor start: median_ms=%.2f spawn_and_wait_ms=%.2f ratio=%.2f\n", a, b, a / b }'
