#!/usr/bin/env bash
# Installs a build into a throw-away /usr and checks what a desktop looks for there: the
# program and its folder launcher, its own editor command, the menu entry and the "Open With" entry for folders, the icon
# they name at every size, the software-centre description that points back at the menu entry,
# a manual page for each program, and the Debian copyright and changelog; the description and
# the changelog carry the project's version.
# usage: check-install.sh <build folder> <project version>
set -euo pipefail
build="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
id=org.example.quillfen
folder_entry=zz-quillfen-open-folder
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
. "$here/failures.sh"

cmake --install "$build" --prefix "$root/usr" >/dev/null

# Exactly these files: a test binary, a static library or a header that slipped into the
# install rules would ship in the package too.
expected="usr/bin/quillfen
usr/bin/quillfen-open-folder
usr/libexec/quillfen/durirudo
usr/share/applications/$id.desktop
usr/share/applications/$folder_entry.desktop
usr/share/metainfo/$id.metainfo.xml
usr/share/man/man1/quillfen.1.gz
usr/share/man/man1/quillfen-open-folder.1.gz
usr/share/doc/quillfen/copyright
usr/share/doc/quillfen/changelog.gz"
for size in 16 32 48 64 128 256; do
    expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/quillfen.png"
done
expected+=$'\n'"usr/share/icons/hicolor/scalable/apps/quillfen.svg"
actual="$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)"
if ! differences="$(diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual"))"; then
    fail "installed files differ from the expected list (< missing, > unexpected):"$'\n'"$differences"
fi

for program in "$root"/usr/bin/*; do
    name="$(basename "$program")"
    [ -f "$program" ] && [ -x "$program" ] || fail "usr/bin/$name is not an executable file"
    [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "usr/bin/$name has no manual page"
done

# Quillfen's own editor command, started by path, never through a shell.
[ -f "$root/usr/libexec/quillfen/durirudo" ] && [ -x "$root/usr/libexec/quillfen/durirudo" ] ||
    fail "usr/libexec/quillfen/durirudo is not an executable file"

# An icon theme picks the picture by its folder, so each PNG must really be that size.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/quillfen.png; do
    folder="$(basename "$(dirname "$(dirname "$png")")")"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    size="$(((w0 << 24 | w1 << 16 | w2 << 8 | w3)))x$(((h0 << 24 | h1 << 16 | h2 << 8 | h3)))"
    [ "$size" = "$folder" ] || fail "icon in $folder is $size pixels"
done

for entry in "$root"/usr/share/applications/*.desktop; do
    key() { sed -n "s/^$1=//p" "$entry"; }
    exec_name="$(key Exec | cut -d' ' -f1)"
    [ -x "$root/usr/bin/$exec_name" ] || fail "$entry: Exec=$exec_name is not an installed program"
    icon="$(key Icon)"
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "$entry: Icon=$icon has no scalable icon installed"
    [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
        fail "$entry: Icon=$icon has no 48x48 icon installed"
done

metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
    newest="$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)"
    [ "$newest" = "$version" ] ||
        fail "newest release in the metainfo is '$newest', the project version is '$version'"
fi

changelog="$root/usr/share/doc/quillfen/changelog.gz"
if [ -f "$changelog" ]; then
    newest="$(gunzip -c "$changelog" |
        "$here/require-tool.sh" dpkg-dev dpkg-parsechangelog -l - -S Version)"
    [ "$newest" = "$version" ] ||
        fail "newest entry of the changelog is '$newest', the project version is '$version'"
fi

# The cross-check of metainfo and menu entry as a software centre makes it.
if ! "$here/require-tool.sh" appstream appstreamcli validate-tree --no-net --explain "$root"; then
    fail "appstreamcli validate-tree rejects the installed tree"
fi

finish "installed tree complete"
