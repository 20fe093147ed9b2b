#!/usr/bin/env bash
# The Preview command's figures (first paint, full load, longest step, peak memory), each beside
# its floor measured in the same run (see bench/PreviewBench.cpp), and beside QPlainTextEdit
# showing and colouring the same file (the baseline), on a 150 KB script, a 64 MB script, a 64 MB
# binary volume, a 10 MB file without line breaks, and 256 MB of one line and of NUL bytes (the
# files whose one growing line costs most as it comes). QPlainTextEdit is measured on an 8 MB
# binary instead of the 64 MB one, which it takes far too long to lay out. The machine's load is
# printed before and after.
# Usage: bench/preview.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"

python3 - "$dir" <<'PY'
import os, random, sys
d = sys.argv[1]
rnd = random.Random(1)
words = "ammo setup pack echo exit player team score flag base turret weapon".split()
lines, size, i = [], 0, 0
while size < 150 * 1024:
    k = i % 5
    if k == 0: line = "// %s %s configuration line %d" % (rnd.choice(words), rnd.choice(words), i)
    elif k == 1: line = "$%s%d = %d; // per %s" % (rnd.choice(words), i, i * 3, rnd.choice(words))
    elif k == 2: line = 'function %s%d(%%client) { echo("a//b"); }' % (rnd.choice(words), i)
    elif k == 3: line = '    %s(%%client, %d, "%s");' % (rnd.choice(words), i, rnd.choice(words))
    else: line = ""
    lines.append(line); size += len(line) + 2; i += 1
script = "\r\n".join(lines).encode()
open(os.path.join(d, "script.cs"), "wb").write(script)
open(os.path.join(d, "script64.cs"), "wb").write(script * (64 * 1024 * 1024 // len(script)))
open(os.path.join(d, "binary.vol"), "wb").write(rnd.randbytes(64 * 1024 * 1024))
open(os.path.join(d, "binary8.vol"), "wb").write(rnd.randbytes(8 * 1024 * 1024))
chars = "abcdefghijklmnopqrstuvwxyz ABCDEFG0123456789;(){}$%=\"/"
oneline = "".join(rnd.choices(chars, k=10 * 1024 * 1024)).encode()
open(os.path.join(d, "oneline.cs"), "wb").write(oneline)
open(os.path.join(d, "oneline256.cs"), "wb").write((oneline * 26)[:256 * 1024 * 1024])
open(os.path.join(d, "nul256.vol"), "wb").write(bytes(256 * 1024 * 1024))
PY

measure() { "$bench" preview "$@" 2>/dev/null; }
ms() { sed -n 's/^full_load median_ms=\([0-9.]*\).*/\1/p; s/^median_ms=\([0-9.]*\).*/\1/p' <<<"$1"; }
echo "load before: $(uptime)"
for file in script.cs script64.cs binary.vol oneline.cs oneline256.cs nul256.vol binary8.vol; do
    preview=$(measure "$dir/$file")
    sed "s/^/$file /" <<<"$preview"
    if [[ $file == script.cs || $file == binary8.vol ]]; then
        baseline=$(measure --baseline "$dir/$file")
        echo "$file baseline: $(tr '\n' ' ' <<<"$baseline")"
        awk -v a="$(ms "$baseline")" -v b="$(ms "$preview")" \
            'BEGIN { printf "%s baseline/full_load=%.1f\n", "'"$file"'", a / b }'
    fi
done
echo "load after: $(uptime)"
