#!/usr/bin/env bash
# Explores a folder in one private desktop after another: Quillfen's own "Open With" entry for
# folders beside stand-ins for a file manager, an editor that claims folders too, and an entry a
# desktop made from the launcher's command. Explore must hand the folder to the desktop's file
# manager, never start Quillfen, take the next file manager where Quillfen's entry has become the
# default for folders, and do nothing, silently, where there is none.
# usage: check-explore.sh <open-folder tool> <entry file name>
set -euo pipefail
tool="$(realpath "$1")"
entry_name="$2"
here="$(cd "$(dirname "$0")" && pwd)"
"$here/require-tool.sh" desktop-file-utils update-desktop-database --help >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
. "$here/failures.sh"

records="$work/records"
fakes="$work/fakes"
apps="$work/data/applications"
# stand_in <name>: a program that records its arguments, each ended by a NUL byte.
stand_in() {
    printf '#!/bin/sh\nprintf "%%s\\0" "$@" >"%s/%s.part"\nmv "%s/%s.part" "%s/%s"\n' \
        "$records" "$1" "$records" "$1" "$records" "$1" >"$fakes/$1"
    chmod 755 "$fakes/$1"
}
# entry <desktop id> <Exec> [Categories]: an entry that claims folders.
entry() {
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nMimeType=inode/directory;\n' \
        "$1" "$2" >"$apps/$1.desktop"
    [ -z "${3:-}" ] || printf 'Categories=%s\n' "$3" >>"$apps/$1.desktop"
}

# The same folders as Quillfen's tree passes them: any bytes a name may hold.
games="$work/games"
names=("base" "my game/base dir" "quote ' and \" and \$HOME;\`id\`" "caf"$'\xe9' "%f and %u")
for name in "${names[@]}"; do
    mkdir -p "$games/$name"
done

# explore <folder> <expected entry> [mimeapps.list lines...]
explore() {
    local folder="$1" expected="$2"
    shift 2
    # The group names' blanks are written "_" in the table below.
    printf '%s\n' "${@//_/ }" >"$work/config/mimeapps.list"
    local picked status=0
    picked="$(env -i PATH="$fakes:/usr/bin:/bin" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" XDG_DATA_HOME="$work/home/share" \
        XDG_DATA_DIRS="$work/data" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
        GIO_USE_VFS=local GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=offscreen \
        "$tool" "$folder" 2>"$work/err")" || status=$?
    [ "$status" -eq 0 ] || fail "$what: the tool ended with status $status: $(cat "$work/err")"
    [ "$picked" = "$expected" ] || fail "$what: picked '$picked', expected '$expected'"
    [ ! -s "$work/err" ] || fail "$what: complained '$(cat "$work/err")'"
}
# started <stand-in> <folder>: waits for the entry's program, started by GLib on its own; a
# generous bound only keeps a broken run from hanging.
started() {
    local name="$1" folder="$2" tries=0
    while [ ! -f "$records/$name" ] && [ "$tries" -lt 600 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ ! -f "$records/$name" ]; then
        fail "$what: $name was not started"
    elif ! cmp -s "$records/$name" <(printf '%s\0' "$folder"); then
        fail "$what: $name got '$(tr '\0' '|' <"$records/$name")', expected '$folder|'"
    fi
}
# GLib has started what it launches by the time the tool ends.
never_started() {
    for name in "$@"; do
        [ ! -e "$records/$name" ] || fail "$what: $name was started"
    done
}

# <case> | <entries present> | <expected entry, "-" for none> | <started> | <mimeapps.list lines>
while IFS='|' read -r what present expected program lines; do
    rm -rf "$records" "$fakes" "$work/data" "$work/config"
    mkdir -p "$records" "$fakes" "$apps" "$work/config" "$work/home"
    for stand in quillfen-open-folder quillfen files code; do
        stand_in "$stand"
    done
    for id in $present; do
        case "$id" in
        ours) cp "$here/$entry_name" "$apps/" ;;
        files) entry files "$fakes/files %f" "System;FileManager;" ;;
        # Sorts before the others, as editors that claim folders often do.
        aa-code) entry aa-code "$fakes/code %F" "Development;IDE;" ;;
        # What a desktop writes when the user types the launcher's command under "Open With".
        userapp) entry userapp-quillfen-open-folder-1 "quillfen-open-folder %f" ;;
        main) entry quillfen-main "$fakes/quillfen %f" "Development;Game;" ;;
        esac
    done
    # GLib finds the entries for a type through the cache the system's triggers keep.
    update-desktop-database "$apps"
    [ "$expected" != - ] || expected=""
    read -r -a mimeapps <<<"$lines"
    for name in "${names[@]}"; do
        explore "$games/$name" "$expected" "${mimeapps[@]}"
        if [ "$program" = - ]; then
            never_started quillfen-open-folder quillfen files code
        else
            started "$program" "$games/$name"
            rm -f "$records/$program"
        fi
    done
    never_started quillfen-open-folder quillfen
done <<CASES
only Quillfen's entry claims folders|ours|-|-|
Quillfen's entry is the default|ours aa-code files|files.desktop|files|[Default_Applications] inode/directory=$entry_name
Quillfen's entry was added first|ours aa-code files|files.desktop|files|[Added_Associations] inode/directory=$entry_name;aa-code.desktop;
Quillfen's entry is the default, no file manager|ours aa-code|-|-|[Default_Applications] inode/directory=$entry_name
a desktop-made entry for the launcher is the default|userapp files|files.desktop|files|[Default_Applications] inode/directory=userapp-quillfen-open-folder-1.desktop
Quillfen itself is the default|main files|files.desktop|files|[Default_Applications] inode/directory=quillfen-main.desktop
the file manager is the default|ours files|files.desktop|files|[Default_Applications] inode/directory=files.desktop
the user chose an editor for folders|ours aa-code files|aa-code.desktop|code|[Default_Applications] inode/directory=aa-code.desktop
no default, one file manager|ours files|files.desktop|files|
CASES

finish "folders go to the desktop's file manager, never to Quillfen"
