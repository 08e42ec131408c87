#!/usr/bin/env bash
# Builds the programs and starts the viewer on the user's X11 display, from the build
# folder, where the build leaves the generated globe.avi that the viewer plays.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
run.sh: there is no display ($DISPLAY is empty), and the viewer needs an X11 desktop:
it floats over a snapshot of that desktop. Without one, render frames to PNG files
with zembrik-frames instead, for example:
    cmake --preset release && cmake --build --preset release
    build/release/tools/frames/zembrik-frames frame.png
(--help lists its options).
MSG
    exit 1
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release
exec ./platform/qt/zembrik
