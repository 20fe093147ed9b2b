#!/usr/bin/env bash
# The program started on a drive that then hangs: F5 waits on the drive, and the close button
# (openbox's Alt+F4) ends the program at once: its window goes, and the process the user started
# ends with status 0, while the drive still holds the call. Run under under-xvfb.sh with openbox.
# usage: exit-while-hung.sh <quillfen> <drive_fs.py>
set -euo pipefail
program="$1"
drive_fs="$2"
. "$(dirname "$0")/hung-drive.sh"
mkdir -p "$work/source/base/Data"
printf '// one\r\n' >"$work/source/base/a.cs"

(cd "$work/drive/base" && exec "$program") >"$work/out" 2>&1 &
pid=$!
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
until_held F5

xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
ended_with 0
[ -z "$(xdotool search --onlyvisible --name '^Quillfen' 2>/dev/null || true)" ] ||
    fail "a window of the program is still up"
[ "$(ask 'held all')" = yes ] || fail "the drive let go before the end: the test proved nothing"
echo "ended at once with status 0 while the drive held the call"
