#!/usr/bin/env bash
# The build, test and demo scripts with cmake, ctest and the two programs replaced by
# recorders: the job count comes from JOBS (all cores without it), and the demo builds only
# the tool and the simulator, then starts both.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; sed 's/^/  log: /' "$work/log" >&2 || true; exit 1; }
export LOG=$work/log
mkdir "$work/bin"
cat > "$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >> "$LOG"
# A build leaves the two programs the demo starts.
if [ "$1" = --build ]; then
  mkdir -p "$2/sim" "$2/ui"
  printf '#!/bin/sh\necho /dev/pts/fake\nexec sleep 30\n' > "$2/sim/quorin-radiosim"
  printf '#!/bin/sh\necho "tool started" >> "$LOG"\n' > "$2/ui/quorin-config"
  chmod +x "$2/sim/quorin-radiosim" "$2/ui/quorin-config"
fi
FAKE
printf '#!/usr/bin/env bash\necho "ctest $*" >> "$LOG"\n' > "$work/bin/ctest"
chmod +x "$work/bin/cmake" "$work/bin/ctest"
export PATH=$work/bin:$PATH BUILD_DIR=$work/build

: > "$LOG"
JOBS=3 bash "$root/scripts/test.sh" > /dev/null
grep -qx "cmake --build $BUILD_DIR -j 3" "$LOG" || fail "test.sh: the build does not take JOBS"
grep -q "^ctest .*-j 3" "$LOG" || fail "test.sh: ctest does not take JOBS"

: > "$LOG"
env -u JOBS bash "$root/scripts/test.sh" > /dev/null
grep -qx "cmake --build $BUILD_DIR -j $(nproc)" "$LOG" || fail "test.sh: without JOBS not all cores"

: > "$LOG"
out=$(DISPLAY=:99 JOBS=2 bash "$root/scripts/run-demo.sh")
grep -qx "cmake --build $BUILD_DIR -j 2 --target quorin-config quorin-radiosim" "$LOG" ||
  fail "run-demo.sh builds more than the tool and the simulator"
grep -qx "tool started" "$LOG" || fail "run-demo.sh did not start the tool"
for said in "building quorin-config quorin-radiosim" "simulated radio on COM7: /dev/pts/fake" "configuration mode" "Connect, Read"; do
  grep -qF "$said" <<< "$out" || fail "run-demo.sh does not say \"$said\": $out"
done
echo "ok"
