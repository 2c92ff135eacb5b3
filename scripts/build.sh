#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with Ninja. Extra arguments go to cmake;
# the build type is RelWithDebInfo unless they name another (the project's default, Release,
# is for users and packagers). JOBS sets how many compile jobs run at once (default: all
# cores); TARGETS, when set, names the only targets to build (default: everything, tests and
# benchmarks included).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}
bash "$root/scripts/install-deps.sh"
echo "== configuring $build (cmake's output: $build/configure.log)"
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
targets=()
[ -n "${TARGETS:-}" ] && read -r -a targets <<< "$TARGETS"
echo "== building ${TARGETS:-everything} with $jobs jobs"
cmake --build "$build" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
