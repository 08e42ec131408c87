#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, quietly, in a prefix of its own:
#   wine-run.sh PREFIX PROGRAM [ARGS...]
# CMake's cross-compiling emulator for the Windows build: the build-time generators and
# every test of that build run through it.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # Made once (about 15 s); the lock keeps parallel first runs from racing.
    mkdir -p "$WINEPREFIX"
    flock "$WINEPREFIX/.make-lock" sh -c \
        '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1; wineserver -w'
fi
# One server for a whole build or test run instead of one per program: it stays a minute
# after the last program ends (a start costs 0.05 s then, not 0.7 s). Exit code 2 means
# one is running already. It must not hold our output open, or whoever reads it (ctest,
# a pipe) waits for the server to end.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
