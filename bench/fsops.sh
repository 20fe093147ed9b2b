#!/usr/bin/env bash
# Trips to the drive: the file system operations each user action makes, counted by a FUSE file
# system of the bench's own (bench/fuse/counting_fs.py, mounted as fuse.sshfs with sshfs's 1 s
# cache of names and attributes) that mirrors a TRIBES-like base folder, beside the least the
# action needs, as a ratio. The actions run in the real window set (quillfen-bench fsops).
# Needs /dev/fuse and the Debian packages python3-fusepy and fuse3; exits 77 without them.
# Usage: bench/fsops.sh [path/to/quillfen-bench] [seconds of delay per operation, default 0]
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
"$python" "$here/bench/fuse/counting_fs.py" "$src" "$mnt" "$control" --delay "$delay" \
    2>"$dir/fs.log" &
fs=$!
# Unmounted before the temporary directory goes, so that nothing is removed through the mount.
trap 'fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -uz "$mnt" 2>/dev/null; wait "$fs";
      rm -rf --one-file-system "$dir"' EXIT
until grep -q " ${mnt//\\/\\\\} .* fuse.sshfs " /proc/self/mountinfo; do
    kill -0 "$fs" 2>/dev/null || { cat "$dir/fs.log" >&2; exit 1; }
    sleep 0.05
done

# Asks the file system for its counts since the last request, into the file $1.
counts() {
    echo "$1" >"$control"
    until [[ -e $1 ]]; do
        kill -0 "$fs" 2>/dev/null || { cat "$dir/fs.log" >&2; exit 1; }
        sleep 0.02
    done
}

actions=()
coproc driver { "$bench" fsops "$mnt" missions big.cs 2>"$dir/driver.log"; }
# bash forgets a coprocess's id once it has ended.
driver_pid=$driver_PID
while read -r -u "${driver[0]}" mark action; do
    if [[ $mark == begin ]]; then
        # A user's next action comes later than the 1 s the kernel keeps names and attributes.
        sleep 1.5
        counts "$dir/counts/before.json"
    else
        # A closed file's release reaches the file system after close() has returned.
        sleep 0.3
        counts "$dir/counts/${#actions[@]}.json"
        actions+=("$action")
    fi
    echo go >&"${driver[1]}"
done
wait "$driver_pid" || {
    echo "fsops: quillfen-bench fsops failed" >&2
    cat "$dir/driver.log" >&2
    exit 1
}

echo "load: $(uptime)"
"$python" - "$dir/counts" "${actions[@]}" <<'PY'
import json, math, sys
folder, actions = sys.argv[1], sys.argv[2:]
MiB = 1024 * 1024
big = 4 * MiB
# The least each action needs, as this file system sees it (a name's look-up is a getattr).
# Names and attributes are kept 1 s, so an action looks up once more the folder it goes into.
listing = {"getattr": 1, "opendir": 1, "readdir": 1, "releasedir": 1}
least = {
    # the settings file (Data and QFOPT.dat looked up, one read) and one listing of the start
    # folder, which both the tree's first level and the list are made from
    "start-up": {"getattr": 3, "opendir": 1, "readdir": 1, "releasedir": 1, "open": 1,
                 "read": 1, "flush": 1, "release": 1},
    "drive pick": listing,   # the root's one listing feeds both the tree and the list
    "+": listing,            # that folder's listing
    "list read": listing,    # the folder's listing: the list wants names and kinds only
    "F5": listing,           # the list read again
    # the file looked up, opened, read in reads of at least 1 MiB, closed (flush and release)
    "Preview": {"getattr": 1, "open": 1, "read": big // MiB, "flush": 1, "release": 1},
}
results = []
for i, action in enumerate(actions):
    counted = json.load(open("%s/%d.json" % (folder, i)))
    results.append((action, counted["ops"], least[action]))
largest = max(json.load(open("%s/%d.json" % (folder, i)))["largest_read"]
              for i in range(len(actions)))
for action, ops, want in results:
    total, floor = sum(ops.values()), sum(want.values())
    print("%-10s ops=%d least=%d ratio=%.2f  %s  (least: %s)" % (
        action, total, floor, total / floor,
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
