#!/usr/bin/env bash
# Runs a Windows test program under Wine on a virtual X display of its own, in a prefix
# of its own, and ends that prefix's Wine processes and the display afterwards:
#   with_display.sh DISPLAY_NUMBER PREFIX PROGRAM [ARGS...]
set -euo pipefail
number=$1 prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
finish() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap finish EXIT
for _ in $(seq 200); do
    [ -S "/tmp/.X11-unix/X$number" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb :$number did not start" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=":$number" "$here/../../../scripts/wine-run.sh" "$prefix" "$@"
