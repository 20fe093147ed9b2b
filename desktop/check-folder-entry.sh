#!/usr/bin/env bash
# Sets up a private desktop holding the "Open With" entry for folders beside a stand-in for one
# file manager's entry at a time, and asks GLib (what file managers launch with) and xdg-utils
# what a folder opens with. Where no default is set for folders, both take the first entry the
# cache lists, so the entry must be offered for folders without ever coming first; and launched
# the way a file manager launches it, it must start Quillfen in the folder chosen.
# usage: check-folder-entry.sh <entry file name>
set -euo pipefail
entry_name="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tool="$here/require-tool.sh"
"$tool" desktop-file-utils update-desktop-database --help >/dev/null
"$tool" libglib2.0-bin gio --version >/dev/null
"$tool" xdg-utils xdg-mime --version >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$here/failures.sh"

apps="$work/data/applications"
mkdir -p "$apps" "$work/config" "$work/home" "$work/bin" "$work/install"
cp "$here/$entry_name" "$apps/"
# The launcher installed beside a stand-in quillfen that tells where it was started; the entry
# names the launcher without a folder, so PATH finds a wrapper that reports how it was called
# and how the launcher ended, whatever happens.
cp "$here/quillfen-open-folder" "$work/install/"
printf '#!/bin/sh\npwd -P\n' >"$work/install/quillfen"
printf '%s\n' '#!/bin/sh' \
    '{ echo "arguments $#"; "$QF_LAUNCHER" "$@"; echo "exit status $?"; } >"$QF_REPORT" 2>&1' \
    >"$work/bin/quillfen-open-folder"
chmod 755 "$work/install/quillfen" "$work/bin/quillfen-open-folder"

desktop() {
    env -i PATH="$work/bin:$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" XDG_DATA_HOME="$work/home/share" \
        XDG_DATA_DIRS="$work/data" QF_LAUNCHER="$work/install/quillfen-open-folder" \
        QF_REPORT="$work/report" "$@"
}

# The entries of file managers found on Debian desktops.
file_managers="org.gnome.Nautilus org.kde.dolphin org.kde.krusader thunar org.xfce.thunar
xfce4-file-manager nemo caja caja-folder-handler pcmanfm pcmanfm-qt spacefm xfe doublecmd"
for manager in $file_managers; do
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=true %%U\nMimeType=inode/directory;\n' \
        "$manager" >"$apps/$manager.desktop"
    update-desktop-database "$apps"
    gio_answer="$(desktop gio mime inode/directory)"
    gio_default="$(sed -n 's/^Default application for .*: //p' <<<"$gio_answer")"
    [ "$gio_default" = "$manager.desktop" ] ||
        fail "beside $manager, GLib opens folders with '$gio_default'"
    # What "Open With" lists for a folder.
    recommended="$(sed -n '/^Recommended applications:/,/^[^[:space:]]/s/^[[:space:]]\+//p' \
        <<<"$gio_answer")"
    grep -qxF "$entry_name" <<<"$recommended" ||
        fail "beside $manager, GLib does not offer $entry_name for folders: $gio_answer"
    xdg_default="$(desktop xdg-mime query default inode/directory)"
    [ "$xdg_default" = "$manager.desktop" ] ||
        fail "beside $manager, xdg-mime opens folders with '$xdg_default'"
    rm "$apps/$manager.desktop"
done

# Launched on a folder, the entry must start the launcher with one argument, the folder, which
# becomes the start-up directory. The launcher's report comes through a pipe, read as soon as it
# is written.
mkfifo "$work/report"
exec 3<>"$work/report"
expect_report() {
    local how="$1" folder="$2" line report="" expected
    while IFS= read -r line <&3; do
        report+="$line"$'\n'
        [[ "$line" != "exit status "* ]] || break
    done
    expected="arguments 1"$'\n'"$(cd "$folder" && pwd -P)"$'\n'"exit status 0"$'\n'
    [ "$report" = "$expected" ] ||
        fail "$how on '$folder', the launcher reported:"$'\n'"$report"'instead of:'$'\n'"$expected"
}
read -r -a exec_words < <(sed -n 's/^Exec=//p' "$apps/$entry_name")
# Only the wrapper reports; anything else started would leave the reads below waiting.
if [ "$(desktop sh -c 'command -v "$1"' sh "${exec_words[0]}")" != "$work/bin/quillfen-open-folder" ]
then
    fail "Exec=${exec_words[*]} does not start quillfen-open-folder by name"
    exit 1
fi
for name in "my game/base dir" "quote ' and \" and \$HOME and %f"; do
    folder="$work/games/$name"
    mkdir -p "$folder"
    # As GLib-based file managers launch it.
    if launched="$(desktop gio launch "$apps/$entry_name" "$folder" 2>&1)"; then
        expect_report "launched by GLib" "$folder"
    else
        fail "gio launch on '$folder' failed: $launched"
    fi
    # As a launcher that follows the entry format to the letter, as KDE's does: %u and %U give
    # a URL where GLib would give the path, and a field code missing passes no folder at all.
    command=()
    for word in "${exec_words[@]}"; do
        case "$word" in
        %f | %F) command+=("$folder") ;;
        %u | %U) command+=("file://$folder") ;;
        %?) ;;
        *) command+=("$word") ;;
        esac
    done
    if (cd "$work/home" && desktop "${command[@]}"); then
        expect_report "launched by the letter of its Exec line" "$folder"
    else
        fail "${command[*]} could not be run"
    fi
done

finish "offered for folders, never their default, and started in the folder chosen"
