#!/usr/bin/env bash
# Starts Quillfen on a Wayland compositor with no X server beside it: a headless Weston of the
# test's own, with a runtime folder of its own. The splash must be mapped as Quillfen's
# top-level window, the program must keep running, and it must end when asked to (SIGTERM, as
# a session does at logout). What the compositor maps is read from Weston's own scene graph,
# so a program that aborts for want of the Wayland platform plugin, or never shows a window,
# fails here.
# usage: splash-under-weston.sh <quillfen>
set -euo pipefail
program="$(realpath "$1")"
for tool in weston weston-debug; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: '$tool' not found; install the Debian package weston (scripts/deps.sh does)"
        exit 77
    fi
done

runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=
quillfen_pid=
cleanup() {
    for pid in $quillfen_pid $weston_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT
failed() {
    echo "FAILED: $*" >&2
    for log in "$runtime/quillfen.log" "$runtime/weston.log"; do
        [ ! -s "$log" ] || { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

unset DISPLAY WAYLAND_SOCKET
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=quillfen-test QT_QPA_PLATFORM=wayland
# The splash's kept frame goes with the run, not into the tester's cache.
export XDG_CACHE_HOME="$runtime/cache"
socket="$runtime/$WAYLAND_DISPLAY"
# No weston.ini of the user's, and no idle lock that would hide the windows.
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 \
    --debug --log="$runtime/weston.log" 2>>"$runtime/weston.log" &
weston_pid=$!

# wait_for <what> <command...>: runs the command until it succeeds; a generous bound only keeps
# a broken run from hanging.
wait_for() {
    local what="$1" tries=0
    shift
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 1200 ] || failed "gave up waiting until $what"
        sleep 0.05
    done
}
wait_for "Weston listens" test -S "$socket"

(cd "$runtime" && exec "$program") >"$runtime/quillfen.log" 2>&1 &
quillfen_pid=$!

# Weston lists a view in the scene graph once the surface is mapped, with its role, the client's
# process, the window's title and its application id. The splash is captioned with the
# application title alone; the main window's caption is longer. The process started waits for
# the program, which runs in a child of its own: the client is that child.
splash="role xdg_toplevel, PID [0-9]+, surface ID [0-9]+, top-level window 'Quillfen' of org.example.quillfen,"
splash_mapped() {
    kill -0 "$quillfen_pid" 2>/dev/null || failed "quillfen ended before its splash was mapped"
    local program
    program="$(cat "/proc/$quillfen_pid/task/$quillfen_pid/children" 2>/dev/null || true)"
    program="${program%% *}"
    [ -n "$program" ] &&
        weston-debug scene-graph 2>/dev/null | grep -E "$splash" | grep -q "PID $program,"
}
wait_for "the splash is mapped" splash_mapped

# Still there, and still running, after the rest of start-up.
sleep 1
splash_mapped || failed "the splash is no longer mapped"

kill -TERM "$quillfen_pid"
status=0
wait "$quillfen_pid" || status=$?
quillfen_pid=
[ "$status" -eq 143 ] || failed "quillfen ended with status $status on SIGTERM, expected 143"
if weston-debug scene-graph 2>/dev/null | grep -qE "$splash"; then
    failed "the splash is still mapped after quillfen ended"
fi
echo "splash mapped under Wayland without X, program alive until asked to end"
