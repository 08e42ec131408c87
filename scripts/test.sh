#!/usr/bin/env bash
# Checks that every layer includes only the layers below it (scripts/check-layers.py),
# then builds and runs every test: the release build (unit, property and end-to-end
# tests), the Debian package installed and run (as root), the 32-bit Windows program
# (MinGW-w64, its tests under Wine, and the same pixels and publications as the Linux
# build's), the same tests under the address and undefined-behaviour sanitizers, and
# each libFuzzer target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${ZEMBRIK_FUZZ_SECONDS:-60}
# A fixed seed makes the gate replay the same inputs on every run, so it fails on
# code, not on luck; set ZEMBRIK_FUZZ_SEED to explore elsewhere.
fuzz_seed=${ZEMBRIK_FUZZ_SEED:-1}

python3 scripts/check-layers.py
scripts/check-format.sh

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
scripts/test-package.sh build/release

cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
scripts/compare-targets.sh build/release build/windows

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
# Each fuzzer runs fuzz_seconds: with the seven of them (publication, raster, clip,
# picture, DIB, command lines, text) and the default 60 s, seven minutes of the CI budget.
fuzzers=0
for fuzzer in build/fuzz/fuzz/*/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
    echo "== $name for ${fuzz_seconds}s"
    # One allocation past 512 MB is a finding: no outside input may ask for that much.
    "$fuzzer" -seed="$fuzz_seed" -max_total_time="$fuzz_seconds" -malloc_limit_mb=512 \
        -print_final_stats=1 "$corpus" "${seeds[@]}"
    fuzzers=$((fuzzers + 1))
done
echo "fuzzers: no finding ($fuzzers fuzzers, $((fuzzers * fuzz_seconds)) s in all)"
