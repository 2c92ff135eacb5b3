#!/usr/bin/env bash
# Builds and runs every test. LABEL=unit (pty, window, fault, xvfb) runs one kind alone;
# JOBS sets how many builds and tests run at once (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" "$@"
args=(--test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}")
[ -n "${LABEL:-}" ] && args+=(-L "$LABEL")
[ -n "${CTEST_REGEX:-}" ] && args+=(-R "$CTEST_REGEX")
ctest "${args[@]}"
