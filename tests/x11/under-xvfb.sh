#!/usr/bin/env bash
# Runs a command against an X server of its own. Xvfb picks a free display itself (-displayfd),
# so parallel test runs and other sessions on the machine never take the same one; where the
# machine's displays are shared out, QUILLFEN_XVFB_DISPLAY (a number) names the one to take.
# usage: under-xvfb.sh [--window-manager NAME] <command> [arguments...]
# With a window manager (one that takes --startup COMMAND, as openbox does), the run is skipped
# (exit 77) when it or Xvfb is not installed, and the command starts once the window manager
# has finished starting.
set -euo pipefail
wm=
if [ "${1:-}" = --window-manager ]; then
    wm=$2
    shift 2
fi
for program in Xvfb $wm; do
    if ! command -v "$program" >/dev/null 2>&1; then
        if [ -n "$wm" ]; then
            echo "SKIPPED: '$program' not found; install the Debian packages xvfb and $wm (scripts/deps.sh does)" >&2
            exit 77
        fi
        echo "FAILED: '$program' not found; install the Debian package xvfb (scripts/deps.sh does)" >&2
        exit 1
    fi
done
coproc XVFB { exec Xvfb ${QUILLFEN_XVFB_DISPLAY:+":$QUILLFEN_XVFB_DISPLAY"} -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
xvfb_pid=$XVFB_PID
wm_pid=
trap 'kill $wm_pid "$xvfb_pid" 2>/dev/null || true' EXIT
# The server writes its display number once it accepts connections; EOF means it failed.
if ! read -r display <&"${XVFB[0]}"; then
    echo "FAILED: Xvfb did not start" >&2
    exit 1
fi
if [ -n "$wm" ]; then
    # The start-up command runs once the window manager manages the screen; it answers on the
    # window manager's own output. EOF means it failed.
    exec {wm_out}< <(DISPLAY=":$display" exec "$wm" --startup 'echo ready' 2>/dev/null)
    wm_pid=$!
    ready=
    while read -r line <&"$wm_out"; do
        if [ "$line" = ready ]; then
            ready=yes
            break
        fi
    done
    if [ -z "$ready" ]; then
        echo "FAILED: $wm did not start" >&2
        exit 1
    fi
fi
DISPLAY=":$display" "$@"
