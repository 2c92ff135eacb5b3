#!/usr/bin/env bash
# The build, test and demo scripts with cmake, ctest and the programs replaced by recorders:
# the job count comes from JOBS (all cores without it), and the demo builds only the tool, the
# simulator and the command-line tool, then starts the first two. The README agrees: what its
# command-line section runs from build/ is there after the demo, and the Chinese names it gives
# the walkthrough's buttons are the window's own.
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
# A build leaves the programs it was asked for (all without --target), where CMake puts them.
if [ "$1" = --build ]; then
  build=$2
  targets=$(echo "$*" | sed -n 's/.*--target //p')
  made() { [ -z "$targets" ] || [[ " $targets " == *" $1 "* ]]; }
  mkdir -p "$build/sim" "$build/ui" "$build/cli"
  if made quorin-radiosim; then
    printf '#!/bin/sh\necho /dev/pts/fake\nexec sleep 30\n' > "$build/sim/quorin-radiosim"
    chmod +x "$build/sim/quorin-radiosim"
  fi
  if made quorin-config; then
    printf '#!/bin/sh\necho "tool started" >> "$LOG"\n' > "$build/ui/quorin-config"
    chmod +x "$build/ui/quorin-config"
  fi
  if made quorin-cli; then
    printf '#!/bin/sh\necho "cli $*" >> "$LOG"\n' > "$build/cli/quorin-cli"
    chmod +x "$build/cli/quorin-cli"
  fi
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
grep -qx "cmake --build $BUILD_DIR -j 2 --target quorin-config quorin-radiosim quorin-cli" "$LOG" ||
  fail "run-demo.sh does not build exactly the tool, the simulator and the command-line tool"
grep -qx "tool started" "$LOG" || fail "run-demo.sh did not start the tool"
for said in "building quorin-config quorin-radiosim quorin-cli" "simulated radio on COM7: /dev/pts/fake" \
            "configuration mode" "Connect, Read" "连接, 读取" "语言 > 英语" "$BUILD_DIR/cli/quorin-cli --port 7 read"; do
  grep -qF "$said" <<< "$out" || fail "run-demo.sh does not say \"$said\": $out"
done

# The README's command-line section: every build/ path it names was made by the demo, and once
# its PATH line is run, its first example finds the command-line tool.
section=$(sed -n '/^## Command line/,/^## /p' "$root/README.md")
paths=$(grep -o 'build/[A-Za-z0-9_./-]*[A-Za-z0-9_-]' <<< "$section" | sort -u)
[ -n "$paths" ] || fail "README: the command-line section names nothing under build/"
for p in $paths; do
  [ -e "$BUILD_DIR/${p#build/}" ] || fail "README: $p is not there after the demo"
done
path_line=$(grep -m1 'export PATH=' <<< "$section") || fail "README: no PATH line in the command-line section"
example=$(grep -m1 '^    quorin-cli ' <<< "$section" | sed 's/ *#.*//; s/^ *//')
: > "$LOG"
(cd "$work" && eval "${path_line//\$PWD\/build/$BUILD_DIR}" && $example) || fail "README: \"$example\" did not run"
grep -qx "cli ${example#quorin-cli }" "$LOG" || fail "README: \"$example\" did not reach the command-line tool"

# The Chinese names that the README's walkthrough gives its buttons, "Read (读取)", are the
# window's texts for them, and its language switch names the Chinese menu and item.
pairs=$(python3 - "$root/README.md" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
walk = text[text.index("bash scripts/run-demo.sh"):text.index("Build and pass every test")]
for english, chinese in re.findall(r"([A-Z][a-z]+(?:\s[A-Z][a-z]+)?)\s+\(([\u4e00-\u9fff]+)\)", walk):
    print(f'"{chinese}", "{" ".join(english.split())}"')
PY
)
[ "$(wc -l <<< "$pairs")" -ge 5 ] || fail "README: the walkthrough names too few buttons in Chinese: $pairs"
while IFS= read -r pair; do
  grep -rqF "$pair" "$root/ui" || fail "README: $pair is not a text of the window"
done <<< "$pairs"
grep -qF "语言 > 英语 (Language > English)" "$root/README.md" || fail "README: no word on the Chinese language switch"
grep -rqF '"语言", "Language"' "$root/ui" && grep -rqF '"英语", "Chinese"' "$root/ui" ||
  fail "README: the language menu or item is named otherwise in the window"
echo "ok"
