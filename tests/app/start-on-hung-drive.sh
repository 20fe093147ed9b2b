#!/usr/bin/env bash
# The program started in a folder on a drive that does not answer: the splash comes at once,
# with the drive still holding the move into the folder. Esc gives the folder up and the program
# comes up where it was started, staying there when the drive answers later; a drive that
# answers instead takes the program into the folder; a folder the drive then says is missing
# ends the start with the usual message; the splash closed ends the program; listings that hang
# are given up with one Esc. From the menu, Esc goes on to its next choice. Run under
# under-xvfb.sh with openbox.
# usage: start-on-hung-drive.sh <quillfen> <drive_fs.py>
set -euo pipefail
program="$(realpath "$1")"
drive_fs="$2"
. "$(dirname "$0")/hung-drive.sh"
# Each with a settings folder, so that no start stops at a box about its missing settings.
mkdir -p "$work/source/given/Data" "$work/source/answered/Data" "$work/launch/Data"
printf '// one\r\n' >"$work/source/given/a.cs"

# starts_held <argument> [operation]: starts the program in the launch folder with the argument,
# with every call on the drive hanging, or those of the operation named; returns once the splash
# is up and the drive holds a call of the start.
starts_held() {
    [ "$(ask "hang ${2:-all}")" = ok ] || fail "the drive did not take 'hang ${2:-all}'"
    (cd "$work/launch" && exec "$program" "$1") >"$work/out" 2>&1 &
    pid=$!
    splash="$(window_named '^Quillfen$' "splash while the drive holds the start ($1)")"
    until_held "the start ($1)"
}

# runs_in <directory>: where the program the user started runs now (in a child of its own).
runs_in() {
    local child
    child="$(cat "/proc/$pid/task/$pid/children")"
    child="${child%% *}"
    [ "$(readlink "/proc/$child/cwd")" = "$1" ] ||
        fail "the program runs in '$(readlink "/proc/$child/cwd")', expected '$1'"
}

# released: lets the drive answer, and waits until it holds nothing.
released() {
    [ "$(ask release)" = ok ] || fail "the drive did not take 'release'"
    until_holding no "the drive still holds a call after its release"
}

main_window() {
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$splash")"
    xdotool mousemove --window "$splash" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    window_named '^Quillfen - ' 'main window'
}

closed() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key alt+F4
    ended_with 0
}

given_up() {
    xdotool windowactivate --sync "$splash" 2>/dev/null || true
    xdotool key Escape
    main="$(main_window)"
}

# Esc on the splash: the program comes up where it was started, and stays there.
starts_held "$work/drive/given"
given_up
runs_in "$work/launch"
released
runs_in "$work/launch"
closed "$main"

# The drive answers: the program comes up in the folder.
starts_held "$work/drive/answered"
runs_in "$work/launch"
released
main="$(main_window)"
runs_in "$work/drive/answered"
closed "$main"

# The drive answers that the folder is not there: the start ends as for any missing folder.
starts_held "$work/drive/missing"
released
ended_with 1
grep -qF "quillfen: $work/drive/missing: no such folder" "$work/out" ||
    fail "the late refusal said '$(cat "$work/out")'"
# The splash closed while the drive holds the folder: the program ends, at once.
starts_held "$work/drive/closed"
xdotool windowactivate --sync "$splash" 2>/dev/null || true
xdotool key alt+F4
ended_with 0
[ -z "$(xdotool search --onlyvisible --name '^Quillfen' 2>/dev/null || true)" ] ||
    fail "a window of the program is still up after the splash was closed"
released

# The folder answers but its listings hang: the start waits with the splash up, and one Esc
# gives the drive up for the rest of it; the main window then comes with what could be read, and
# the program is in the folder.
mkdir -p "$work/source/listed/Data"
starts_held "$work/drive/listed" readdir
# One Esc gives up the drive for the rest of the start, whose later steps would wait behind the
# one held. A step given up stays held on the drive until its release.
given_up
runs_in "$work/drive/listed"
released
closed "$main"

# From the menu, with the game folder last worked in on that drive: Esc goes on to the menu's
# next choice, here the home folder.
mkdir -p "$work/home/state/quillfen" "$work/home/Data" "$work/source/remembered/Data"
printf '%s' "$work/drive/remembered" >"$work/home/state/quillfen/game-folder"
export HOME="$work/home" XDG_STATE_HOME="$work/home/state"
starts_held --from-menu
given_up
runs_in "$work/home"
released
runs_in "$work/home"
closed "$main"

echo "the splash comes while the drive holds the start folder; Esc, an answer and a refusal each end as they should"
