#!/usr/bin/env bash
# Waiting on a slow drive: how long the window left its window manager's ping (_NET_WM_PING)
# unanswered while the user works on a drive that takes 0.5 s for every file system operation
# (tests/support/fuse/drive_fs.py, mounted as fuse.sshfs with sshfs's 1 s cache of names and
# attributes). The program is the built one, started and driven with real clicks and keys
# (xdotool) under an Xvfb and openbox of its own; quillfen-ping pings its windows every 10 ms
# from outside. Each row is the longest unanswered ping from the user's input until the drive
# has been idle for a while, the median of several runs; start-up also gives the time until the
# main window is up and the drive idle (usable_ms). The floor is the same probe's longest
# unanswered ping over the same moments on a bare Qt window whose thread is free
# (bench/bare/BareWindow.cpp): the least any program answers in on this machine at that time.
# Needs root, /dev/fuse, the Debian packages python3-fusepy, fuse3, xvfb, openbox and xdotool;
# exits 77 without them.
# Usage: bench/ping.sh [path/to/quillfen-bench] [runs, default 3]
# QUILLFEN_XVFB_DISPLAY names the display to take (see tests/x11/under-xvfb.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
python=/usr/bin/python3

skip() {
    echo "ping: skipped: $*" >&2
    exit 77
}
if [[ -z ${QUILLFEN_PING_UNDER_X:-} ]]; then
    [[ $(id -u) -eq 0 ]] || skip "mounting the slow drive needs root"
    [[ -c /dev/fuse ]] || skip "/dev/fuse is missing (modprobe fuse)"
    "$python" -c 'import fusepy' 2>/dev/null ||
        skip "the fusepy module is missing (apt-get install python3-fusepy)"
    for program in fusermount3 xdotool Xvfb openbox; do
        command -v "$program" >/dev/null ||
            skip "$program is missing (apt-get install fuse3 xdotool xvfb openbox)"
    done
    # under-xvfb.sh exits 77 itself should Xvfb or openbox not start.
    QUILLFEN_PING_UNDER_X=1 exec "$root/tests/x11/under-xvfb.sh" --window-manager openbox \
        "$0" "$@"
fi

source "$(dirname "$0")/common.sh"
export QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none
build="$(cd "$(dirname "$bench")/.." && pwd)"
program="$build/src/app/quillfen"
runs="${2:-3}"
delay=0.5
# The drive has been idle that long: the action is over, and the kernel has forgotten the names
# and attributes it kept (1 s), as it has when a user's next action comes.
settled=1.5
# Longer than any step takes on a loaded machine: a step that takes longer has gone wrong.
liveness=120

fail() {
    echo "ping: $*" >&2
    exit 1
}

# The fixture: the settings file, 200 scripts of 1-6 KB and 13 folders below the start folder:
# 7 at the top, "missions" with 2 of its own, and zzmods/one/two/three, the tree's last row, 4
# levels down, whose one file is a script of 4 MiB.
src="$dir/base"
"$python" - "$src" <<'PY'
import os, random, sys
base = sys.argv[1]
rnd = random.Random(1)
for name in ("Data", "config", "missions/ctf", "missions/dm", "scripts", "skins", "sounds",
             "temp", "zzmods/one/two/three"):
    os.makedirs(os.path.join(base, name))
open(os.path.join(base, "Data", "QFOPT.dat"), "wb").write(b"*.cs;*.vol\r\n")
line = b"function echo%d(%%client) { // a comment\r\n"
for i in range(200):
    text = b"".join(line % n for n in range(rnd.randint(25, 150)))
    open(os.path.join(base, "script%03d.cs" % i), "wb").write(text)
text = b"".join(line % n for n in range(120000))
open(os.path.join(base, "zzmods/one/two/three/big.cs"), "wb").write(text[:4 * 1024 * 1024])
PY

# Mounted under a home of its own: the selector shows a network mount that lies in the user's
# home, and the program looks for nothing in the real one.
export HOME="$dir/home"
mnt="$HOME/tribes"
mkdir -p "$mnt"
mkfifo "$dir/drive.in" "$dir/drive.out" "$dir/ping.in" "$dir/ping.out"
"$python" "$root/tests/support/fuse/drive_fs.py" "$src" "$mnt" --stdin <"$dir/drive.in" \
    >"$dir/drive.out" 2>"$dir/drive.log" &
drive_pid=$!
exec {drive_in}>"$dir/drive.in" {drive_out}<"$dir/drive.out"
"$build/bench/quillfen-ping" <"$dir/ping.in" >"$dir/ping.out" 2>"$dir/ping.log" &
ping_pid=$!
exec {ping_in}>"$dir/ping.in" {ping_out}<"$dir/ping.out"
"$build/bench/quillfen-bare-window" >"$dir/bare.log" 2>&1 &
bare_pid=$!
quillfen_pid=
# The end of its input takes the drive's mount away and ends it; the folder goes after that.
trap 'exec {ping_in}>&- {drive_in}>&-; kill $quillfen_pid $bare_pid 2>/dev/null;
      wait $drive_pid $ping_pid; rm -rf --one-file-system "$dir"' EXIT

# ask FD_IN FD_OUT LINE: the answer of the drive's or the probe's to one command.
ask() {
    local answer
    echo "$3" >&"$1"
    read -r -t "$liveness" -u "$2" answer || fail "no answer to '$3'"
    [[ $answer != error* ]] || fail "'$3': $answer"
    echo "$answer"
}
drive() { ask "$drive_in" "$drive_out" "$1"; }
probe() { ask "$ping_in" "$ping_out" "$1"; }

# It says "ready" once the kernel has mounted it; where mounting is refused (a container without
# the right), it cannot start: that is a machine without FUSE.
read -r -t "$liveness" -u "$drive_out" ready && [[ $ready == ready ]] ||
    skip "the slow drive could not be mounted: $(cat "$dir/drive.log")"
[[ $(drive "delay $delay") == ok ]]

# window SEARCH...: waits for a shown window that xdotool search finds by SEARCH (--name
# PATTERN, --classname NAME) and gives its id.
window() {
    local id start=$EPOCHSECONDS
    until id="$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)" && [[ -n $id ]]; do
        ((EPOCHSECONDS - start < liveness)) || fail "no window found by $* came"
        sleep 0.02
    done
    echo "$id"
}
# Seconds since the drive's last operation ended; 0 while one is under way.
idle() { drive idle; }
# Waits until the drive has been idle for $settled seconds, and gives the moment its last
# operation ended.
waitSettled() {
    local quiet start=$EPOCHSECONDS
    while quiet=$(idle) && awk -v q="$quiet" -v s="$settled" 'BEGIN { exit !(q < s) }'; do
        ((EPOCHSECONDS - start < liveness)) || fail "the drive never went idle"
        sleep 0.1
    done
    awk -v now="$EPOCHREALTIME" -v q="$quiet" 'BEGIN { printf "%.3f\n", now - q }'
}
# Waits until the drive has had an operation since the moment $1: the input has reached it.
waitReached() {
    local quiet start=$EPOCHSECONDS
    while quiet=$(idle) &&
        awk -v now="$EPOCHREALTIME" -v q="$quiet" -v since="$1" \
            'BEGIN { exit !(q > 0 && now - q < since) }'; do
        ((EPOCHSECONDS - start < liveness)) || fail "$2: the input never reached the drive"
        sleep 0.02
    done
}
# The drive's operations since the last time they were asked for.
operations() {
    drive "$dir/counts.json" >/dev/null
    "$python" -c 'import json, sys; print(sum(json.load(open(sys.argv[1]))["ops"].values()))' \
        "$dir/counts.json"
}

floor_window="$(window --classname quillfen-bare-window)"
[[ $(probe "watch floor $floor_window") == ok ]]

# The spots clicked, in the main window as the start-up tick maximizes it on this 1024x768
# screen: the design's bounds below the menu and tool bars. A click that misses never reaches
# the drive, and the run fails saying so.
declare -A at
at[selector]="115 89" # the drive selector on the first page
at[treeTop]="80 112"  # the tree's first row: the drive's root
at[filesPage]="137 69" # the notebook's second page, the file list
at[listTop]="60 92"   # the list's first row
# click WHERE [BUTTON]: a real click on the named spot of the main window.
click() {
    # shellcheck disable=SC2086 # the spot is two words, x and y
    xdotool mousemove --window "$main" ${at[$1]} click "${2:-1}"
}

results="$dir/results"
# measure ROW INPUT...: gives the input (a function and its arguments), waits for the drive to
# have been reached and to have settled, and records the longest unanswered pings and the
# drive's operations meanwhile.
measure() {
    local row="$1" sent longest
    shift
    waitSettled >/dev/null
    operations >/dev/null
    probe longest >/dev/null
    sent=$EPOCHREALTIME
    "$@"
    waitReached "$sent" "$row"
    waitSettled >/dev/null
    longest="$(probe longest)"
    echo "$row|$longest|ops=$(operations)|" >>"$results"
}

pickDrive() {
    click selector
    sleep 0.5
    xdotool type --delay 20 "$1"
    xdotool key Return
}
treeKey() {
    click treeTop
    xdotool key "$1"
}
preview() {
    click filesPage
    sleep 0.3
    click listTop
    sleep 0.3
    click listTop 3
    sleep 0.3
    # The popup's first entry: Preview.
    xdotool key Down Return
}

echo "load before: $(uptime)"
for ((run = 0; run < runs; ++run)); do
    # Start-up: the splash is clicked as soon as it shows, and the main window comes once the
    # start folder has been read.
    waitSettled >/dev/null
    operations >/dev/null
    probe longest >/dev/null
    started=$EPOCHREALTIME
    (cd "$mnt" && exec "$program") >"$dir/quillfen.log" 2>&1 &
    quillfen_pid=$!
    splash="$(window --name '^Quillfen$')"
    [[ $(probe "watch program $splash") == ok ]]
    eval "$(xdotool getwindowgeometry --shell "$splash")"
    xdotool mousemove --window "$splash" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    main="$(window --name '^Quillfen - ')"
    [[ $(probe "watch program $main") == ok ]]
    shown=$EPOCHREALTIME
    usable="$(waitSettled)"
    longest="$(probe longest)"
    usable_ms="$(awk -v s="$started" -v m="$shown" -v u="$usable" \
        'BEGIN { printf "%.0f", ((u > m ? u : m) - s) * 1000 }')"
    echo "start-up in a folder on the slow drive|$longest|ops=$(operations)|usable_ms=$usable_ms" \
        >>"$results"
    xdotool windowactivate --sync "$main" 2>/dev/null || true

    # Away to the root drive first, which the slow drive is then picked from.
    click selector
    sleep 0.5
    xdotool key Home Return
    measure "the drive pick of the slow drive" pickDrive "$mnt"
    measure "+ on a folder" treeKey KP_Add
    measure "* over 13 folders" treeKey KP_Multiply
    measure "End in the tree (a folder 4 levels down)" treeKey End
    measure "F5 on a folder of 1 file" xdotool key F5
    measure "Preview of a 4 MiB script" preview

    xdotool windowactivate --sync "$main" key alt+F4
    wait "$quillfen_pid" || fail "the program ended with status $?: $(cat "$dir/quillfen.log")"
    quillfen_pid=
    [[ $(probe "drop program") == ok ]]
done

echo "load after: $(uptime)"
"$python" - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    row, longest, ops, usable = line.rstrip("\n").split("|")
    figures = dict(item.split("=") for item in longest.split() + [ops] + usable.split())
    rows.setdefault(row, []).append({key: float(value) for key, value in figures.items()})
for row, runs in rows.items():
    median = {key: statistics.median(run[key] for run in runs) for key in runs[0]}
    program, floor = median["program_ms"], median["floor_ms"]
    extra = " usable_ms=%.0f" % median["usable_ms"] if "usable_ms" in median else ""
    # Each run's figure with its floor, so that a run the machine held up shows as such.
    each = " ".join("%.1f/%.1f" % (run["program_ms"], run["floor_ms"]) for run in runs)
    print("%s:%s longest_unanswered_ms=%.1f floor_ms=%.1f ratio=%.2f ops=%d (runs: %s) "
          "(goal: at most 100 ms unanswered)" % (
              row, extra, program, floor, program / max(floor, 0.1), median["ops"], each))
PY
