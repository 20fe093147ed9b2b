# Sourced by the bench scripts: strict mode, the repository, the bench program (the script's
# first argument, or the default build's), a temporary directory removed on exit, and the
# offscreen platform, so that a run needs no display and is not drawn on one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$here/build/bench/quillfen-bench}"
dir="$(mktemp -d /tmp/quillfen-bench.XXXXXX)"
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime directory and says so on every start without one.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR="$dir/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# figures LABEL GOAL SUBCOMMAND ARGS...: runs one bench subcommand and prints what it printed
# on one line after LABEL, with the goal for its ratio; a failure ends the script.
figures() {
    local label="$1" goal="$2" out
    shift 2
    out=$("$bench" "$@" 2>"$dir/stderr") || { cat "$dir/stderr" >&2; return 1; }
    echo "$label: $(tr '\n' ' ' <<<"$out")(goal: ratio at most $goal)"
}
