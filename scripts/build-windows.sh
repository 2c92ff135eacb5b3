#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 into build-windows/ (or $BUILD_DIR):
# quorin-config.exe, quorin-cli.exe and the test programs that run under Wine. Extra
# arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
export WIN_DEPS_DIR=$build/deps
bash "$root/scripts/install-deps-windows.sh"
pugixml=$(ls -d "$WIN_DEPS_DIR"/pugixml-*/ | head -n 1)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQUORIN_PUGIXML_SOURCE="$pugixml" "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
