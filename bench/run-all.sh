#!/usr/bin/env bash
# Runs every benchmark script of this folder, one after the other, and ends with every ratio
# they printed and the machine's load before and after.
# Usage: bench/run-all.sh [path/to/quillfen-bench]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
log="$(mktemp /tmp/quillfen-bench-all.XXXXXX)"
trap 'rm -f "$log"' EXIT

failed=()
echo "load before: $(uptime)" | tee -a "$log"
for script in "$here"/*.sh; do
    name="$(basename "$script")"
    [[ $name == common.sh || $name == run-all.sh ]] && continue
    echo "== $name"
    # 77: the script could not run here (a missing package or device) and said why.
    status=0
    bash "$script" "$@" 2>&1 | tee -a "$log" || status=${PIPESTATUS[0]}
    ((status == 0 || status == 77)) || failed+=("$name")
done
echo "load after: $(uptime)" | tee -a "$log"

echo
echo "== every ratio"
grep -E 'ratio=|/floor=|/preview=|^load' "$log"
if ((${#failed[@]})); then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
