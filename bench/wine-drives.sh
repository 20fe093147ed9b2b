#!/usr/bin/env bash
# The start-up's drive list with the Wine prefixes looked for, beside the mounted volumes alone,
# in a home laid out as players have it: five prefixes (Wine, a wineprefixes folder, Lutris,
# Bottles, a Proton game named in its app manifest) and a Steam library list.
# Usage: bench/wine-drives.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"
home="$dir/home"
for prefix in .wine .local/share/wineprefixes/office Games/tribes \
    .local/share/bottles/bottles/Gaming .local/share/Steam/steamapps/compatdata/620/pfx; do
    mkdir -p "$home/$prefix/dosdevices" "$home/$prefix/drive_c/windows"
    ln -s ../drive_c "$home/$prefix/dosdevices/c:"
    ln -s / "$home/$prefix/dosdevices/z:"
done
steamapps="$home/.local/share/Steam/steamapps"
printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' \
    "$home/.local/share/Steam" >"$steamapps/libraryfolders.vdf"
printf '"AppState"\n{\n\t"name"\t\t"Portal 2"\n}\n' >"$steamapps/appmanifest_620.acf"

# No goal of its own: what it adds is set against the whole start-up (bench/splash.sh, ready).
out=$(HOME="$home" "$bench" wine-drives)
echo "drive list with the prefixes of a player's home: $(tr '\n' ' ' <<<"$out")"
