#!/usr/bin/env bash
# Runs the folder launcher against a stand-in quillfen that records the directory it was started
# in and how many arguments it got. Every folder name must arrive as the start-up directory, the
# program must be the one installed beside the launcher, and a folder the launcher cannot use
# must end it with a message and a failure status before anything is started.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
# Run as root, the permission cases take the identity of uid 65534, which must reach the files.
chmod 755 "$work"
. "$here/failures.sh"

# Installed in a folder whose name has a blank, like any folder a user may unpack into.
bin="$work/install dir/bin"
mkdir -p "$bin"
cp "$here/quillfen-open-folder" "$bin/"
# Open to every user, so that a stand-in started under uid 65534 by mistake still leaves a trace.
mkdir -m 1777 "$work/records"
record="$work/records/record"
stand_in='#!/bin/sh
{ pwd -P; echo "$#"; } >"$QF_RECORD"'
printf '%s\n' "$stand_in" >"$bin/quillfen"
chmod 755 "$bin/quillfen"

games="$work/games"
mkdir -p "$games/base" "$games/my game/base dir" "$games/-" "$games/-x" \
    "$games/quote ' and \" and \$HOME" "$games/decoy/base" "$games/target"
ln -s target "$games/link"
# A folder that offers a program of its own under the name the launcher starts.
printf '#!/bin/sh\necho "started from the folder" >"$QF_RECORD"\n' >"$games/base/quillfen"
chmod 755 "$games/base/quillfen"

# Runs a command from the folder $1 and keeps its status, standard output and standard error.
run() {
    local cwd="$1"
    shift
    rm -f "$record"
    status=0
    (cd "$cwd" && QF_RECORD="$record" "$@") >"$work/out" 2>"$work/err" || status=$?
}

# starts <expected start-up directory> <folder to run from> <command...>
starts() {
    local expected="$1"
    shift
    run "$@"
    local what="${*:2}"
    if [ "$status" -ne 0 ]; then
        fail "$what: exit status $status: $(cat "$work/err")"
    elif [ ! -f "$record" ]; then
        fail "$what: quillfen was not started"
    elif [ "$(cat "$record")" != "$expected"$'\n0' ]; then
        fail "$what: quillfen recorded '$(cat "$record")', expected '$expected' and no argument"
    fi
    [ ! -s "$work/out" ] || fail "$what: printed '$(cat "$work/out")'"
    [ ! -s "$work/err" ] || fail "$what: complained '$(cat "$work/err")'"
}

# refuses <exit status> <words of the message> <folder to run from> <command...>
refuses() {
    local expected_status="$1" words="$2"
    shift 2
    run "$@"
    local what="${*:2}"
    [ "$status" -eq "$expected_status" ] ||
        fail "$what: exit status $status, expected $expected_status"
    [ ! -e "$record" ] || fail "$what: quillfen was started all the same"
    grep -qF -- "quillfen-open-folder: " "$work/err" && grep -qF -- "$words" "$work/err" ||
        fail "$what: message '$(cat "$work/err")' lacks '$words'"
}

launcher="$bin/quillfen-open-folder"
physical_games="$(cd "$games" && pwd -P)"
for name in base "my game/base dir" - -x "quote ' and \" and \$HOME"; do
    starts "$physical_games/$name" "$work" "$launcher" "$games/$name"
    starts "$physical_games/$name" "$games" "$launcher" "$name"
done
starts "$physical_games/base" "$games" "$launcher" "./base/"
starts "$physical_games/target" "$games" "$launcher" link
# cd would search CDPATH for a bare name and print where it went.
starts "$physical_games/base" "$games" env CDPATH="$games/decoy" "$launcher" base
# Started the way a desktop does, by name through PATH, and by a relative path.
starts "$physical_games/base" "$work" env PATH="$bin:$PATH" quillfen-open-folder "$games/base"
starts "$physical_games/base" "$bin" ./quillfen-open-folder "$games/base"
# Neither an empty nor a "." entry in PATH lets the folder's own "quillfen" run.
starts "$physical_games/base" "$games" env PATH=":.:$PATH" "$launcher" base

refuses 1 "$games/missing: no such folder" "$work" "$launcher" "$games/missing"
ln -s nowhere "$games/dangling"
refuses 1 "dangling: no such folder" "$games" "$launcher" dangling
refuses 1 "no such folder" "$games" "$launcher" ""
# A Windows path as players copy it from a game guide: the message names it byte for byte.
refuses 1 'C:\Dynamix\Tribes\base: no such folder' "$games" "$launcher" 'C:\Dynamix\Tribes\base'
touch "$games/file.cs"
refuses 1 "file.cs: not a folder" "$games" "$launcher" file.cs
refuses 2 "usage: quillfen-open-folder FOLDER" "$games" "$launcher"
refuses 2 "usage: quillfen-open-folder FOLDER" "$games" "$launcher" base target

# Permissions: a folder that cannot be listed or cannot be entered.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir "$games/unlistable" "$games/unenterable" "$games/closed"
chmod 311 "$games/unlistable"
chmod 644 "$games/unenterable"
chmod 000 "$games/closed"
for name in unlistable unenterable closed; do
    refuses 1 "$name: permission denied" "$games" "${as_user[@]}" "$launcher" "$name"
done

rm "$bin/quillfen"
refuses 127 "$bin/quillfen: no such program" "$games" "$launcher" base

finish "launcher starts quillfen in every folder given and refuses the unusable ones"
