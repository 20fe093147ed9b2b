# Sourced by the bench scripts: strict mode, the repository, the bench program (the script's
# first argument, or the default build's), a temporary directory removed on exit, and the
# offscreen platform, so that a run needs no display and is not drawn on one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$here/build/bench/quillfen-bench}"
dir="$(mktemp -d /tmp/quillfen-bench.XXXXXX)"
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

# figures LABEL GOAL SUBCOMMAND ARGS...: runs one bench subcommand and prints what it printed
# on one line after LABEL, with the goal for its ratio.
figures() {
    local label="$1" goal="$2"
    shift 2
    echo "$label: $("$bench" "$@" 2>/dev/null | tr '\n' ' ')(goal: ratio at most $goal)"
}
