#!/usr/bin/env bash
# Builds the Debian package from a clean release build in build-package/, apart from the
# development build in build/, and prints the path of the .deb it wrote.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
out="$here/build-package"
# A package build never reuses an old cache: a stale option or prefix would ship silently.
rm -rf "$out"
# The hardening flags Debian builds its own packages with (stack protector, fortified calls,
# read-only relocations bound at start), asked for from where the paths are to be relative to.
cd "$here"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Warnings stop this build as they stop the development builds: -O3 sees code paths (inlined
# copies, overlaps) the other builds do not.
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DQUILLFEN_BUILD_TESTS=OFF -DQUILLFEN_BUILD_BENCH=OFF -DQUILLFEN_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_STRIP="$here/desktop/strip-for-package.sh" >/dev/null
cmake --build "$out"
cd "$out"
cpack -G DEB
ls "$out"/quillfen_*.deb
