#!/usr/bin/env bash
# Builds the programs and shows the embedded publication.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/tools/inspect/zembrik-inspect
