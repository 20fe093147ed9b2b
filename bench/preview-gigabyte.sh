#!/usr/bin/env bash
# The Preview command on a gibibyte of script lines with CR LF breaks: its first paint, full load,
# longest step and peak memory, each beside its floor measured in the same run (see
# bench/PreviewBench.cpp). Needs about 1.1 GiB free in /tmp.
# Usage: bench/preview-gigabyte.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"

python3 - "$dir/huge.cs" <<'PY'
import sys
block = bytearray()
i = 0
while len(block) < 1024 * 1024:
    block += b"function f%d() { return %d; } // comment\r\n" % (i, i)
    i += 1
block = bytes(block[:1024 * 1024 - 2]) + b"\r\n"
with open(sys.argv[1], "wb") as out:
    for _ in range(1024):
        out.write(block)
    out.write(b"exit(); // the last line")
PY

"$bench" preview "$dir/huge.cs" 2>/dev/null | sed 's/^/huge.cs /'
