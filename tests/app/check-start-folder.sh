#!/usr/bin/env bash
# Runs the built program as a user would, in a home of its own: the folder argument, --help and
# --version, and the menu entry's start (--from-menu) with a TRIBES installation in a Wine
# prefix. A start is seen from outside: the probe library (LD_PRELOAD) reports when the loop
# first waits for input and ends the program there, /proc tells a running program's directory,
# and the remembered game folder is a file in the state folder.
# usage: check-start-folder.sh <quillfen> <probe library>
set -euo pipefail
program="$(realpath "$1")"
probe="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../desktop/failures.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    chmod -R u+rwx "$work"
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
work="$(cd "$work" && pwd -P)"

home="$work/home"
memory="$home/state/quillfen/game-folder"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$home" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CACHE_HOME="$home/.cache"
export QT_QPA_PLATFORM=offscreen
unset WINEPREFIX
# An instrumented build has its runtime loaded first all the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# A Wine prefix with the game installed as its installer puts it.
prefix="$home/.wine"
base="$prefix/drive_c/Dynamix/Tribes/base"
mkdir -p "$prefix/dosdevices" "$base/Data"
ln -s ../drive_c "$prefix/dosdevices/c:"
ln -s / "$prefix/dosdevices/z:"
touch "$prefix/drive_c/Dynamix/Tribes/Tribes.exe" "$base/Entities.vol"
mkdir -p "$work/mod/DATA" "$work/plain" "$work/-dash" "$work/name with blanks/data"
touch "$work/file.cs"

# run <folder to run from> <arguments...>: runs to the end; keeps status, stdout and stderr.
run() {
    local cwd="$1"
    shift
    status=0
    (cd "$cwd" && "$program" "$@") >"$work/out" 2>"$work/err" || status=$?
}

# runs_until_ready <folder to run from> <arguments...>: a start that reaches its loop.
runs_until_ready() {
    local cwd="$1"
    shift
    : >"$work/probe"
    status=0
    (cd "$cwd" && LD_PRELOAD="$probe" QUILLFEN_PROBE_FD=3 "$program" "$@" 3>"$work/probe") \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] && grep -q '^ready=' "$work/probe" ||
        fail "$*: did not reach its loop (status $status): $(cat "$work/err")"
}

# started_in <expected directory> <folder to run from> <arguments...>: a start that keeps
# running in that directory, then ends on a signal.
started_in() {
    local expected="$1" cwd="$2"
    shift 2
    (cd "$cwd" && exec "$program" "$@") >"$work/out" 2>"$work/err" &
    local pid=$! seen="" tries=0
    pids+=("$pid")
    # Until it has entered its start-up directory, or has ended, or plainly never will. The
    # process started waits for the program, which runs in a child of its own.
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 1200 ]; do
        local running
        running="$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)"
        running="${running%% *}"
        seen="$(readlink "/proc/${running:-$pid}/cwd" || true)"
        [ "$seen" = "$expected" ] && break
        tries=$((tries + 1))
        sleep 0.05
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        fail "$*: ended with status $status before it was seen running: $(cat "$work/err")"
        return
    fi
    [ "$seen" = "$expected" ] || fail "$*: runs in '$seen', expected '$expected'"
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 143 ] || fail "$*: status $status after the signal, expected 143"
}

remembered() {
    if [ -f "$memory" ]; then cat "$memory"; fi
}

# The answers of a command-line program: on stdout, status 0, and with no display at all.
# answers <option> <pattern of the first line>
answers() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$1" \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] || fail "$1: status $status"
    [ ! -s "$work/err" ] || fail "$1: complained '$(cat "$work/err")'"
    head -n 1 "$work/out" | grep -Eq "$2" || fail "$1: printed '$(cat "$work/out")'"
}
answers --help '^Usage: quillfen \[FOLDER\]$'
answers --version '^quillfen [0-9]+\.[0-9]+\.[0-9]+$'

# Folders it cannot enter, and wrong command lines: a message, a status, and no window.
# refuses <status> <message> <arguments...>
refuses() {
    local expected_status="$1" message="$2"
    shift 2
    : >"$work/probe"
    status=0
    (cd "$work" && LD_PRELOAD="$probe" QUILLFEN_PROBE_FD=3 "$@" 3>"$work/probe") \
        >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq "$expected_status" ] ||
        fail "${*: -1}: status $status, expected $expected_status"
    grep -qF -- "$message" "$work/err" || fail "${*: -1}: message '$(cat "$work/err")' lacks '$message'"
    [ ! -s "$work/out" ] || fail "${*: -1}: printed '$(cat "$work/out")'"
    [ ! -s "$work/probe" ] || fail "${*: -1}: a window was shown"
}
refuses 1 "quillfen: $work/missing: no such folder" "$program" "$work/missing"
refuses 1 "quillfen: missing: no such folder" "$program" missing
refuses 1 "quillfen: file.cs: not a folder" "$program" file.cs
refuses 1 "quillfen: : no such folder" "$program" ""
refuses 2 "quillfen: unknown option '-x'" "$program" -x
refuses 2 "quillfen: one folder at most" "$program" mod plain
mkdir -m 600 "$work/closed"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
refuses 1 "quillfen: closed: permission denied" "${as_user[@]}" "$program" closed
[ -z "$(remembered)" ] || fail "a refused start remembered '$(remembered)'"

# The menu's first start: the TRIBES base folder in the prefix, which is then remembered.
runs_until_ready "$work" --from-menu
[ "$(remembered)" = "$base" ] || fail "first menu start: remembered '$(remembered)', expected '$base'"

# A folder given starts there, as if started there; one with a settings folder is remembered.
runs_until_ready "$work" mod
[ "$(remembered)" = "$work/mod" ] || fail "quillfen mod: remembered '$(remembered)'"
runs_until_ready "$work" -- -dash
[ "$(remembered)" = "$work/mod" ] || fail "quillfen -- -dash: remembered '$(remembered)'"
runs_until_ready "$home" "$work/name with blanks/"
[ "$(remembered)" = "$work/name with blanks" ] || fail "blanks: remembered '$(remembered)'"
started_in "$work/plain" "$work" plain
[ "$(remembered)" = "$work/name with blanks" ] ||
    fail "a folder without a settings folder was remembered: '$(remembered)'"

# From the menu again: the game folder last worked in, not the one found in the prefix.
started_in "$work/name with blanks" "$work" --from-menu
# From a terminal, no argument: the current directory, whatever is remembered.
started_in "$work/plain" "$work/plain"
# A remembered folder that has gone is passed over for the installation found.
rm -r "$work/name with blanks"
started_in "$base" "$work" --from-menu
# No memory and no game: the home folder.
rm -rf "$prefix" "$memory"
started_in "$home" "$work" --from-menu
[ -z "$(remembered)" ] || fail "the home folder was remembered: '$(remembered)'"

finish "quillfen starts in the folder given, answers --help and --version, and starts from the menu in the game folder"
