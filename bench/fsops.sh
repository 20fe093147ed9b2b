#!/usr/bin/env bash
# Trips to the drive: the file system operations each user action makes, counted by a FUSE file
# system of the project's own (tests/support/fuse/drive_fs.py, the tests' drive, mounted as
# fuse.sshfs with sshfs's 1 s cache of names and attributes) that mirrors a TRIBES-like base
# folder, beside the least the action needs, as a ratio. The actions run in the real window set
# (quillfen-bench fsops).
# Needs /dev/fuse and the Debian packages python3-fusepy and fuse3; exits 77 without them.
# Usage: bench/fsops.sh [path/to/quillfen-bench] [seconds of delay per operation, default 0]
# With FSOPS_TRACE=1 it prints every operation of each action, with its path, as well.
source "$(dirname "$0")/common.sh"
delay="${2:-0}"
python=/usr/bin/python3

skip() {
    echo "fsops: skipped: $*" >&2
    exit 77
}
[[ -c /dev/fuse ]] || skip "/dev/fuse is missing"
command -v fusermount3 >/dev/null || skip "fusermount3 is missing (apt-get install fuse3)"
"$python" -c 'import fusepy' 2>/dev/null ||
    skip "the fusepy module is missing (apt-get install python3-fusepy)"

# The fixture: the settings file, 200 scripts of 1-6 KB, 4 volumes, 13 folders (Data and 12
# more; "missions" with 3 folders of its own) and one script of 4 MiB.
src="$dir/base"
"$python" - "$src" <<'PY'
import os, random, sys
base = sys.argv[1]
rnd = random.Random(1)
os.makedirs(os.path.join(base, "Data"))
open(os.path.join(base, "Data", "QFOPT.dat"), "wb").write(b"*.cs;*.vol\r\n")
for name in ("missions", "skins", "sounds", "maps", "scripts", "config", "temp", "recordings",
             "screenshots", "mods", "server", "client"):
    os.makedirs(os.path.join(base, name))
for name in ("ctf", "dm", "training"):
    os.makedirs(os.path.join(base, "missions", name))
line = b"function echo%d(%%client) { // a comment\r\n"
for i in range(200):
    text = b"".join(line % n for n in range(rnd.randint(25, 150)))
    open(os.path.join(base, "script%03d.cs" % i), "wb").write(text)
for i in range(4):
    open(os.path.join(base, "volume%d.vol" % i), "wb").write(rnd.randbytes(64 * 1024))
text = b"".join(line % n for n in range(120000))
open(os.path.join(base, "big.cs"), "wb").write(text[:4 * 1024 * 1024])
PY

# Mounted under a home of its own: the selector shows a network mount that lies in the user's
# home, and the program looks for nothing in the real one.
export HOME="$dir/home"
mnt="$HOME/tribes"
control="$dir/control"
mkdir -p "$mnt" "$dir/counts"
"$python" "$here/tests/support/fuse/drive_fs.py" "$src" "$mnt" "$control" --delay "$delay" \
    2>"$dir/fs.log" &
fs=$!
# Unmounted before the temporary directory goes, so that nothing is removed through the mount.
trap 'fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -uz "$mnt" 2>/dev/null; wait "$fs";
      rm -rf --one-file-system "$dir"' EXIT
until grep -qF " $mnt " /proc/self/mountinfo; do
    kill -0 "$fs" 2>/dev/null || { cat "$dir/fs.log" >&2; exit 1; }
    sleep 0.05
done

# Asks the file system for its counts since the last request, into the file $1.
counts() {
    rm -f "$1"
    echo "$1" >"$control"
    until [[ -e $1 ]]; do
        kill -0 "$fs" 2>/dev/null || { cat "$dir/fs.log" >&2; exit 1; }
        sleep 0.02
    done
}

# One run of the actions, the counts of the action numbered i in $dir/counts/$1-i.json.
run_actions() {
    local mark action i=0
    actions=()
    coproc driver { "$bench" fsops "$mnt" missions big.cs 2>"$dir/driver.log"; }
    # bash forgets a coprocess's id once it has ended.
    local driver_pid=$driver_PID
    while read -r -u "${driver[0]}" mark action; do
        if [[ $mark == begin ]]; then
            # A user's next action comes later than the 1 s the kernel keeps names and
            # attributes.
            sleep 1.5
            counts "$dir/counts/before.json"
        else
            # A closed file's release reaches the file system after close() has returned.
            sleep 0.3
            counts "$dir/counts/$1-$((i++)).json"
            actions+=("$action")
        fi
        echo go >&"${driver[1]}"
    done
    wait "$driver_pid" || {
        echo "fsops: quillfen-bench fsops failed" >&2
        cat "$dir/driver.log" >&2
        exit 1
    }
}
# A count can vary from run to run where the kernel's 1 s cache runs out during an action.
runs=3
for ((run = 0; run < runs; ++run)); do
    run_actions "$run"
done

echo "load: $(uptime)"
"$python" - "$dir/counts" "$runs" "${FSOPS_TRACE:-}" "${actions[@]}" <<'PY'
import json, math, sys
folder, runs, trace, actions = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
MiB = 1024 * 1024
big = 4 * MiB
# The least each action needs, as this file system sees it: a name's look-up is a getattr, and
# entering a folder (chdir) asks access of it, as on an sshfs mount. Names and attributes are
# kept 1 s, and each action comes later than that, so it looks up again what it goes into.
listing = {"opendir": 1, "readdir": 1, "releasedir": 1}
least = {
    # entering the start folder, one listing of it (the tree's first level and the list are
    # both made from it), the settings file (Data and QFOPT.dat looked up, one read, closed)
    "start-up": {"access": 1, **listing, "getattr": 2, "open": 1, "read": 1, "flush": 1,
                 "release": 1},
    "drive pick": {"access": 1, **listing},  # entering the root; one listing for tree and list
    "+": {"getattr": 1, **listing},          # that folder looked up and listed
    "list read": {"access": 1, **listing},   # entering the folder, its names and kinds
    "F5": listing,                           # the folder read again, already entered
    # the file looked up, opened, read in reads of at least 1 MiB, closed (flush and release)
    "Preview": {"getattr": 1, "open": 1, "read": big // MiB, "flush": 1, "release": 1},
}
largest = 0
for i, action in enumerate(actions):
    # The run of the median total stands for the action; the others give its range.
    counted = sorted((json.load(open("%s/%d-%d.json" % (folder, run, i))) for run in range(runs)),
                     key=lambda c: sum(c["ops"].values()))
    totals = [sum(c["ops"].values()) for c in counted]
    median = counted[runs // 2]
    largest = max([largest] + [c["largest_read"] for c in counted])
    ops, want = median["ops"], least[action]
    total, floor = sum(ops.values()), sum(want.values())
    if trace:
        print("\n".join(["%s:" % action] + ["    " + line for line in median["trace"]]))
    print("%-10s ops=%d (%d-%d) least=%d ratio=%.2f  %s  (least: %s)" % (
        action, total, totals[0], totals[-1], floor, total / floor,
        " ".join("%s=%d" % item for item in sorted(ops.items())),
        " ".join("%s=%d" % item for item in want.items())))
    # The kernel hands a FUSE file system reads of at most its max_read, whatever the program
    # asks; the least on this mount counts reads of that size.
    if action == "Preview" and largest:
        here = floor - want["read"] + math.ceil(big / largest)
        print("%-10s least with reads of %d bytes, the most the kernel sends here: %d, "
              "ratio=%.2f" % ("", largest, here, total / here))
print("largest FUSE read (the kernel's max_read here): %d bytes" % largest)
PY
