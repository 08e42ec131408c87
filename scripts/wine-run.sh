#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, quietly, in a prefix of its own:
#   wine-run.sh PREFIX PROGRAM [ARGS...]
# CMake's cross-compiling emulator for the Windows build: the build-time generators and
# every test of that build run through it. The exit code is the program's.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$WINEPREFIX"
(
    # One at a time: the first run makes the prefix, and one server serves them all.
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i </dev/null >/dev/null 2>&1 9>&- || true # about 15 s, once
    fi
    # One server for a whole build or test run instead of one per program: it stays a
    # minute after the last program ends (a start then costs 0.05 s, not 0.7 s). Exit
    # code 2 means one is running already.
    wineserver -p60 </dev/null >/dev/null 2>&1 9>&- || true
) 9>"$WINEPREFIX/.wine-run-lock"

# Wine's own services (services.exe, explorer.exe, ...) start with the first program
# and inherit its output; they live as long as the server. Given our pipe, they would
# keep whoever reads it (ctest, ninja) waiting for that. So the program writes to files
# of its own, passed on when it ends.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
