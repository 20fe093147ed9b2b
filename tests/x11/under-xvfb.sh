#!/usr/bin/env bash
# Runs a command against an X server of its own. Xvfb picks a free display itself (-displayfd),
# so parallel test runs and other sessions on the machine never take the same one.
# usage: under-xvfb.sh <command> [arguments...]
set -euo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "FAILED: 'Xvfb' not found; install the Debian package xvfb (scripts/deps.sh does)" >&2
    exit 1
fi
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
xvfb_pid=$XVFB_PID
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
# The server writes its display number once it accepts connections; EOF means it failed.
if ! read -r display <&"${XVFB[0]}"; then
    echo "FAILED: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$display" "$@"
