#!/usr/bin/env bash
# Takes screenshots of the splash and the main window under Xvfb into docs/screenshots, on a
# light desktop and on a dark one.
# Needs xvfb, xdotool, imagemagick (import) and, for the dark desktop, qt6ct.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/docs/screenshots"
mkdir -p "$out"
demo="$(mktemp -d)"
trap 'rm -rf "$demo"' EXIT
mkdir -p "$demo/Data" "$demo/scripts"
cat > "$demo/mission.cs" <<'SCRIPT'
// Ammo setup for the training mission
$ammo = 20; // per pack
$Spawn::Count = 4;
echo("http://example.org//path"); // a "//" in quotes starts a comment too
exit();
x = 4 / 2; / / no comment here

function Mission::onStart() {
    // every player starts with a full pack
    for (%i = 0; %i < $Spawn::Count; %i++)
        Player::setItemCount(%i, "Ammo", $ammo);
}
// last line without a break
SCRIPT
printf 'volume\r\n' > "$demo/base.vol"
printf 'notes\r\n' > "$demo/readme.txt"

display=:97
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$demo"' EXIT
export DISPLAY="$display"
sleep 1
# Runs the program through its windows and takes a screenshot at each stop, the files named
# with the given prefix; the environment given after it is the desktop's (its palette).
shoot() {
    local prefix="$1"
    shift
    (cd "$demo" && exec env "$@" "$here/build/src/app/quillfen") &
    app=$!
    sleep 2
    import -window root "$out/${prefix}splash.png"
    # A click on the black area left of the logo opens the main window.
    xdotool mousemove $(( (1024 - 393) / 2 + 40 )) $(( (768 - 318) / 2 + 40 )) click 1
    sleep 2
    import -window root "$out/${prefix}main.png"
    # Files page, first file, then the Preview button of the tool bar.
    window=$(xdotool search --name "Quillfen - Project Manager" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool key Tab Right Tab Down
    sleep 1
    xdotool mousemove $((X + 40)) $((Y + 40)) click 1
    sleep 1
    xdotool mousemove $((X + 300)) $((Y + 5))
    sleep 1
    import -window root "$out/${prefix}preview.png"
    # The dialogs: Set File Masks by its key, Rename from the file list's popup menu.
    xdotool key ctrl+m
    sleep 1
    xdotool mousemove $((X + 60)) $((Y + 120)) click 3
    sleep 1
    xdotool key Up Return
    sleep 1
    import -window root "$out/${prefix}dialogs.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
}

shoot ""
# A dark desktop: qt6ct's "darker" colour scheme, the way a desktop hands Qt its palette.
# Needs the qt6ct package.
theme="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$demo" "$theme"' EXIT
mkdir -p "$theme/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    > "$theme/qt6ct/qt6ct.conf"
shoot dark- QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$theme"
# Only the preview and the dialogs are kept of the dark run.
rm -f "$out/dark-splash.png" "$out/dark-main.png"
echo "screenshots in $out"
