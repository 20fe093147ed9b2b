#!/usr/bin/env bash
# Runs Quillfen's own durirudo in private desktops: a default application for plain text made
# of a mimeapps.list and a desktop entry, VISUAL and EDITOR with a terminal, and nothing at all.
# The stand-ins for the editors, the terminal and the message tools record how they were
# started. The file must reach the editor as one argument, byte for byte, and a user without
# any editor must be told how to set one up, never left without a word.
# usage: check-fallback-editor.sh <durirudo>
set -euo pipefail
durirudo="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
"$here/require-tool.sh" xdg-utils xdg-mime --version >/dev/null
"$here/require-tool.sh" libglib2.0-bin gio --version >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$here/failures.sh"

# The system's commands, less the ones each case provides or withholds itself.
tools="$work/tools"
mkdir -p "$tools"
ln -s /usr/bin/* "$tools/"
if [ "$(realpath /bin)" != /usr/bin ]; then
    ln -s /bin/* "$tools/" 2>/dev/null || true
fi
rm -f "$tools/x-terminal-emulator" "$tools/notify-send" "$tools/xmessage" "$tools/zenity"

records="$work/records"
fakes="$work/fakes"
# fake <name> <exit status> [reads-input]: a stand-in that records its arguments, each ended by
# a NUL byte, and its standard input when it reads one.
fake() {
    local input=":"
    [ "${3:-}" != reads-input ] || input='cat; printf "\\0"'
    printf '#!/bin/sh\n{ printf "%%s\\0" "$@"; %s; } >"%s/%s.part"\nmv "%s/%s.part" "%s/%s"\nexit %s\n' \
        "$input" "$records" "$1" "$records" "$1" "$records" "$1" "$2" >"$fakes/$1"
    chmod 755 "$fakes/$1"
}
# Runs the command after "-e" in the foreground, as a terminal does.
terminal() {
    printf '#!/bin/sh\n[ "$1" = -e ] || exit 2\nshift\nexec "$@"\n' >"$fakes/x-terminal-emulator"
    chmod 755 "$fakes/x-terminal-emulator"
}
# desktop_default <Exec line>: the plain-text default of the private desktop.
desktop_default() {
    mkdir -p "$work/data/applications" "$work/config"
    printf '[Desktop Entry]\nType=Application\nName=Text\nExec=%s\nMimeType=text/plain;\n' \
        "$1" >"$work/data/applications/text-editor.desktop"
    printf '[Default Applications]\ntext/plain=text-editor.desktop\n' >"$work/config/mimeapps.list"
}

# Each case starts from a desktop without any of them.
reset() {
    rm -rf "$records" "$fakes" "$work/data" "$work/config"
    mkdir -p "$records" "$fakes" "$work/home"
}

# run <file> [VAR=value...]: durirudo on the file in the private desktop.
run() {
    local file="$1"
    shift
    status=0
    env -i PATH="$fakes:$tools" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$@" \
        "$durirudo" "$file" </dev/null >"$work/out" 2>"$work/err" || status=$?
}

# recorded <stand-in> <expected record...>: what the stand-in recorded, waiting for a program
# the desktop starts on its own; a generous bound only keeps a broken run from hanging.
recorded() {
    local name="$1" tries=0
    shift
    while [ ! -f "$records/$name" ] && [ "$tries" -lt 600 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ ! -f "$records/$name" ]; then
        fail "$what: $name was not started; durirudo said: $(cat "$work/err")"
    elif ! cmp -s "$records/$name" <(printf '%s\0' "$@"); then
        fail "$what: $name got '$(tr '\0' '|' <"$records/$name")', expected '$(printf '%s|' "$@")'"
    fi
}
not_started() {
    for name in "$@"; do
        [ ! -e "$records/$name" ] || fail "$what: $name was started too"
    done
}
status_is() {
    [ "$status" -eq "$1" ] || fail "$what: exit status $status, expected $1: $(cat "$work/err")"
}
told() {
    grep -qF "durirudo: Quillfen: no editor for $1" "$work/err" &&
        grep -qF "xdg-mime default" "$work/err" && grep -qF "VISUAL or EDITOR" "$work/err" ||
        fail "$what: the standard error does not say how to set up an editor: $(cat "$work/err")"
}

games="$work/games/base dir"
mkdir -p "$games"
names=("my mission.cs" "quote ' and \" and \$HOME;\`id\`.cs" "-dash.cs" "caf"$'\xe9'".cs")

# The desktop's text editor comes first, before VISUAL and a terminal.
for name in "${names[@]}"; do
    reset
    what="desktop default, '$name'"
    desktop_default "$fakes/text-editor %f"
    fake text-editor 0
    fake visual 0
    terminal
    run "$games/$name" VISUAL=visual
    status_is 0
    recorded text-editor "$games/$name"
    not_started visual
done
# No file selected in Quillfen: the editor opens without one.
reset
what="desktop default, no file"
desktop_default "$fakes/text-editor %f"
fake text-editor 0
run ""
status_is 0
recorded text-editor

# A default whose program is gone: on to VISUAL, a command line of its own, in a terminal.
reset
what="default program missing, VISUAL"
desktop_default "$work/nowhere/text-editor %f"
fake visual 0
fake plain 0
terminal
run "$games/${names[1]}" VISUAL="visual --wait" EDITOR=plain
status_is 0
recorded visual --wait "$games/${names[1]}"
not_started plain
grep -qF "text-editor.desktop could not be started" "$work/err" ||
    fail "$what: the failed default is not named: $(cat "$work/err")"

# EDITOR when VISUAL is not set, and no desktop default at all.
reset
what="EDITOR"
fake plain 0
terminal
run "$games/${names[0]}" EDITOR=plain
status_is 0
recorded plain "$games/${names[0]}"

# An editor that fails leaves the terminal with its message.
reset
what="VISUAL fails"
terminal
run "$games/${names[0]}" VISUAL="$work/nowhere/editor"
grep -qF "durirudo: the editor \"$work/nowhere/editor\" failed; press Enter to close." "$work/err" ||
    fail "$what: no word of the failure: $(cat "$work/err")"

# Nothing to edit with: told on the standard error and in a notification, else a window.
# message_tools <notify-send status|absent> <xmessage: present|absent> <expected stand-in|none>
while read -r notify xmessage shown; do
    reset
    what="no editor, notify-send $notify, xmessage $xmessage"
    [ "$notify" = absent ] || fake notify-send "$notify"
    [ "$xmessage" = absent ] || fake xmessage 0 reads-input
    fake visual 0
    run "$games/${names[0]}" VISUAL=visual
    status_is 1
    told "$games/${names[0]}"
    not_started visual
    case "$shown" in
    notify-send)
        recorded notify-send --app-name=Quillfen --icon=quillfen \
            "Quillfen: no editor for $games/${names[0]}" "$(sed -n 2p "$work/err")"
        not_started xmessage
        ;;
    xmessage)
        recorded xmessage -center -file - \
            "Quillfen: no editor for $games/${names[0]}"$'\n\n'"$(sed -n 2p "$work/err")"$'\n'
        ;;
    none) ;;
    esac
done <<'CASES'
0 present notify-send
1 present xmessage
absent present xmessage
absent absent none
CASES

finish "the file reaches the desktop's editor, else VISUAL or EDITOR in a terminal, else the user is told"
