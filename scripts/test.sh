#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Exits non-zero on a failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/check-format.sh"
"$here/scripts/check-layers.sh"
"$here/scripts/build.sh"
cd "$here"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ctest --preset default
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (g++'s own, so no
# extra packages); a sanitizer report aborts the test that caused it, which fails the run.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
# The Debian package as a user gets it, from its own release build in build-package/, checked
# the way Debian checks its own: any error or warning from lintian fails the run.
"$here/scripts/package.sh"
lintian --fail-on error,warning --display-info "$here"/build-package/quillfen_*.deb
