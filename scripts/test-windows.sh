#!/usr/bin/env bash
# Cross-builds the Windows programs and runs their tests under Wine: the unit tests, and the
# pty tests against the Linux simulator (built into build/, or $LINUX_BUILD_DIR) through a
# pseudo-terminal that the Wine prefix sees as a COM port. One Wine prefix per build folder,
# made once; LABEL=unit (or pty) runs one kind alone. Wine's own messages go to
# build-windows/wine.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
linux=${LINUX_BUILD_DIR:-$root/build}

# The simulator is a Linux program: build it (and only it) in the Linux build folder.
bash "$root/scripts/install-deps.sh"
[ -f "$linux/build.ninja" ] || cmake -S "$root" -B "$linux" -G Ninja >/dev/null
cmake --build "$linux" -j "${JOBS:-$(nproc)}" --target quorin-radiosim >/dev/null
BUILD_DIR=$build bash "$root/scripts/build-windows.sh" -DQUORIN_LINUX_RADIOSIM="$linux/sim/quorin-radiosim" "$@"

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Without a display Wine's desktop drivers have nothing to do; the window tests set their own.
unset DISPLAY
log=$build/wine.log
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >>"$log" 2>&1
fi
# One server for the whole run: each test program starts in a fraction of a second.
wineserver -p >>"$log" 2>&1 || true  # or already up from an earlier run
trap 'wineserver -k >>"$log" 2>&1 || true' EXIT
# The first program of a fresh server starts Wine's services; test programs started in
# parallel at that moment can hang, so one program goes first alone. It also starts Wine's
# desktop process, which outlives it on the display it saw: on a display of its own, of the
# tests' size (Wine keeps the first screen size it saw for its work area), which ends right
# after, so that the desktop ends with it. Started without a display, the desktop would stay,
# and the first test window would go to it and never be shown.
for n in $(seq 191 290); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >>"$log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=":$n" timeout 120 wine cmd /c exit >>"$log" 2>&1
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true

args=(--test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}")
[ -n "${LABEL:-}" ] && args+=(-L "$LABEL")
ctest "${args[@]}" 2>>"$log"
