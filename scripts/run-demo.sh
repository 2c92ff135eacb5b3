#!/usr/bin/env bash
# Builds the tool, the simulated radio and the command-line tool (nothing else), starts the
# simulator as a COM port and starts the tool. The simulator stops (and its port link goes)
# when the window closes.
# JOBS sets how many compile jobs run at once (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
TARGETS="quorin-config quorin-radiosim quorin-cli" bash "$root/scripts/build.sh"
com=${SIM_COM:-7}
echo "== starting the simulated radio as COM$com (already in configuration mode)"
# Its output goes to a file of its own until it is known to run, so that a demo that is
# already running keeps its radiosim.out.
out=$(mktemp "$build/radiosim.XXXXXX")
"$build/sim/quorin-radiosim" --com "$com" > "$out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true; [ -z "$out" ] || rm -f "$out"' EXIT
for _ in $(seq 50); do [ -s "$out" ] && break; kill -0 "$sim" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$sim" 2>/dev/null; then
  mv "$out" "$build/radiosim.out"
  out=
  echo "   simulated radio on COM$com: $(head -n1 "$build/radiosim.out")"
elif grep -q "taken by a simulator" "$out"; then
  echo "   COM$com is served by a simulator that runs already (another demo?): the tool uses that one"
else
  echo "   the simulated radio did not start: $(head -n1 "$out")" >&2
  exit 1
fi
echo "== starting the tool: choose COM$com, then Connect, Read, change a channel, Write, Export Config"
echo "   (连接, 读取, 写入, 导出配置 in the Chinese window; 语言 > 英语 switches it to English)"
echo "   while it runs, $build/cli/quorin-cli --port $com read talks to the same radio"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "   no display: starting the tool under Xvfb (xvfb-run)"
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/ui/quorin-config"
else
  "$build/ui/quorin-config"
fi
