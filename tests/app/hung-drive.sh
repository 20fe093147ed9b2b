# Sourced by the scripts that run the program on a drive of their own that can be made to hang:
# skips where the drive cannot be mounted, mounts it over "$work/source" at "$work/drive", and
# gives them `ask` (a line to the drive, its answer back), `window_named` and the program's pid
# to end whatever happens. Run under under-xvfb.sh with openbox.
# The sourcing script sets program and drive_fs, and fills "$work/source" after sourcing.
set -euo pipefail
python=/usr/bin/python3

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "mounting the test drive needs root"
[ -c /dev/fuse ] || skip "/dev/fuse is missing (modprobe fuse)"
"$python" -c 'import fusepy' 2>/dev/null || skip "fusepy is missing (apt-get install python3-fusepy)"
command -v xdotool >/dev/null || skip "xdotool is missing (apt-get install xdotool)"

work="$(mktemp -d)"
mkdir -p "$work/source" "$work/drive"
# The splash's kept frame goes with the run, not into the tester's cache.
export XDG_CACHE_HOME="$work/cache"
pid=
cleanup() {
    # Whatever happened, nothing stays held, mounted or running.
    if [ -n "${DRIVE_PID:-}" ]; then
        echo release >&"${DRIVE[1]}" 2>/dev/null || true
        exec {DRIVE[1]}>&- 2>/dev/null || true
        wait "$DRIVE_PID" 2>/dev/null || true
    fi
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    umount -l "$work/drive" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

coproc DRIVE { exec "$python" "$drive_fs" "$work/source" "$work/drive" --stdin 2>"$work/drive.err"; }
ask() {
    echo "$1" >&"${DRIVE[1]}"
    local answer
    read -r -t 30 answer <&"${DRIVE[0]}" || fail "the drive did not answer '$1'"
    echo "$answer"
}
# Where mounting is refused (a container without the right), the drive cannot start: that is
# a machine without FUSE, as for the tests' FuseDrive.
read -r -t 30 ready <&"${DRIVE[0]}" && [ "$ready" = ready ] ||
    skip "the test drive could not be mounted: $(cat "$work/drive.err")"

# window_named <pattern> <what>: the id of the program's shown window whose name matches.
window_named() {
    local id
    for _ in $(seq 600); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$id" ] && { echo "$id"; return; }
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its $2 came: $(cat "$work/out")"
        sleep 0.05
    done
    fail "no $2"
}

# until_holding <yes|no> <failure>: waits until the drive holds a call of the program, or none.
until_holding() {
    for _ in $(seq 600); do
        [ "$(ask 'held all')" = "$1" ] && return
        sleep 0.05
    done
    fail "$2"
}

# until_held <what>: waits until a call the program made for what is held by the drive.
until_held() {
    until_holding yes "$1 never reached the drive"
}

# ended_with <status>: the program the user started ends, soon, with that status.
ended_with() {
    local status=
    for _ in $(seq 400); do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            break
        fi
        sleep 0.05
    done
    [ -n "$status" ] || fail "the program did not end"
    pid=
    [ "$status" -eq "$1" ] || fail "the program ended with status $status, expected $1: $(cat "$work/out")"
}
