# shellcheck shell=bash
# Sourced by the desktop checks: a check notes every fault it finds and goes on, so that one run
# reports them all, then ends with its verdict.
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
# usage: finish <what was found sound>
finish() {
    if [ "$failures" -ne 0 ]; then
        exit 1
    fi
    echo "$1"
}
