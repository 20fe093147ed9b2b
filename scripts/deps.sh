#!/usr/bin/env bash
# Installs the Debian packages Quillfen builds, runs and tests with, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libjpeg-dev
          libgtest-dev libgmock-dev fonts-liberation xvfb xauth
          desktop-file-utils appstream dpkg-dev libglib2.0-bin xdg-utils man-db groff-base
          lintian clang-format)
# The window-manager hints are written through libxcb; the accessibility tests switch Qt's
# accessibility on as a screen reader would, through Qt's platform layer.
packages+=(libxcb1-dev qt6-base-private-dev)
# The window-manager tests run under openbox and type and click through XTest.
packages+=(openbox libxcb-xtest0-dev)
# The font configuration is read ahead of Qt's first font look-up, through fontconfig itself.
packages+=(libfontconfig-dev)
# Explore asks GLib's gio which desktop entry opens folders.
packages+=(libglib2.0-dev)
# The Wayland start is tested on a headless Weston.
packages+=(qt6-wayland weston)
# The slow, hung and dying drive of the tests (and the bench's counting one) is a FUSE file
# system on fusepy; fuse3 has the unmount helper the bench uses.
packages+=(python3-fusepy fuse3)
# The built program is driven from outside with real clicks and keys (tests/app, bench/ping.sh).
packages+=(xdotool)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages need root: run this command as root (or with sudo)." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
