#!/usr/bin/env bash
# Fails when a C++ source drifts from .clang-format. The version is pinned: another
# clang-format release formats some constructs differently, so the check would flip
# with the machine instead of with the code. install-deps.sh installs this one.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$tool" >/dev/null; then
    echo "check-format: $tool not found (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run -Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u |
        sed 's/^/check-format: drifts from .clang-format: /' >&2
    echo "check-format: run '$tool -i' on the files above" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files keep to .clang-format"
