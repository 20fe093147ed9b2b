#!/usr/bin/env bash
# Renders a manual page the way lintian checks one, with every groff warning on: a page that
# makes man or groff say anything at all is a fault.
# usage: check-manual-page.sh <page>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/require-tool.sh" man-db man --version >/dev/null
"$here/require-tool.sh" groff-base groff --version >/dev/null
complaints="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)"
if [ -n "$complaints" ]; then
    echo "FAILED: $1:"$'\n'"$complaints" >&2
    exit 1
fi
echo "$1 renders without a warning"
