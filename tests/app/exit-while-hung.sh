#!/usr/bin/env bash
# The program started on a drive that then hangs: F5 waits on the drive, and the close button
# (openbox's Alt+F4) ends the program at once: its window goes, and the process the user started
# ends with status 0, while the drive still holds the call. Run under under-xvfb.sh with openbox.
# usage: exit-while-hung.sh <quillfen> <drive_fs.py>
set -euo pipefail
program="$1"
drive_fs="$2"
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
mkdir -p "$work/source/base/Data" "$work/drive"
printf '// one\r\n' >"$work/source/base/a.cs"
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

(cd "$work/drive/base" && exec "$program") >"$work/out" 2>&1 &
pid=$!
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
splash="$(window_named '^Quillfen$' splash)"
# A click on the splash's picture brings the main window.
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove --window "$splash" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
main="$(window_named '^Quillfen - ' 'main window')"
xdotool windowactivate --sync "$main" 2>/dev/null || true

[ "$(ask 'hang all')" = ok ] || fail "the drive did not take 'hang all'"
# Past the kernel's one-second memory of names, so that the re-read reaches the drive.
sleep 1.2
xdotool key --window "$main" F5
for _ in $(seq 600); do
    [ "$(ask 'held all')" = yes ] && break
    sleep 0.05
done
[ "$(ask 'held all')" = yes ] || fail "F5 never reached the drive"

xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
status=
for _ in $(seq 400); do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        break
    fi
    sleep 0.05
done
[ -n "$status" ] || fail "the program did not end while the drive held its call"
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status, expected 0"
[ -z "$(xdotool search --onlyvisible --name '^Quillfen' 2>/dev/null || true)" ] ||
    fail "a window of the program is still up"
[ "$(ask 'held all')" = yes ] || fail "the drive let go before the end: the test proved nothing"
echo "ended at once with status 0 while the drive held the call"
