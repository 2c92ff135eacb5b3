#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $BUILD_DIR) and runs them at
# the same time, each on a working copy of its seed corpus (tests/fuzz/corpus/<target>).
#
#   scripts/fuzz.sh [-t SECONDS | -r RUNS] [-n] [TARGET[=LIMIT] ...]
#     -t SECONDS   run each target this long (default 60)
#     -r RUNS      run each target for this many executions instead
#     -n           do not configure and build first
#     TARGET       reply, devicemap, settings, config, config_window (default: all built);
#                  TARGET=LIMIT gives that target its own seconds or runs
#
# Per target, under $FUZZ_OUT/<target>/ ($BUILD_DIR/fuzz by default): corpus/ (kept between
# runs), artifacts/ (inputs that crashed, leaked or hung) and log. Exits 1 when any target
# failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
out=${FUZZ_OUT:-$build/fuzz}
mode=time
limit=60
do_build=1
while getopts "t:r:n" opt; do
  case $opt in
    t) mode=time; limit=$OPTARG ;;
    r) mode=runs; limit=$OPTARG ;;
    n) do_build=0 ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ "$do_build" = 1 ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DQUORIN_FUZZ=ON -DQUORIN_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
known=$(cmake --build "$build" --target help 2>/dev/null | sed -n 's/^\(fuzz_[a-z_]*\):.*/\1/p' | sort -u)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in $known; do targets+=("${t#fuzz_}"); done
fi
if [ "$do_build" = 1 ]; then
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target $(for t in "${targets[@]}"; do echo "fuzz_${t%%=*}"; done)
fi

# Inputs of the size the real files and replies have; longer ones only slow the search.
max_len() {
  case $1 in
    reply) echo 512 ;;
    devicemap) echo 2048 ;;
    *) echo 1024 ;;
  esac
}

# The window's import reads the same files as the plain import: one dictionary for both.
dict_of() {
  case $1 in
    config_window) echo config ;;
    *) echo "$1" ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/.ci/lsan.supp
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false'
export XDG_RUNTIME_DIR=$build/xdg-runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

declare -A pids
for item in "${targets[@]}"; do
  t=${item%%=*}
  n=$limit
  [ "$item" != "$t" ] && n=${item#*=}
  exe=$build/tests/fuzz/fuzz_$t
  [ -x "$exe" ] || { echo "fuzz_$t: not built" >&2; exit 1; }
  dir=$out/$t
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -n "$root/tests/fuzz/corpus/$t"/* "$dir/corpus/" 2>/dev/null || true
  args=(-max_len="$(max_len "$t")" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$dir/artifacts/")
  dict=$root/tests/fuzz/$(dict_of "$t").dict
  [ -f "$dict" ] && args+=(-dict="$dict")
  if [ "$mode" = runs ]; then args+=(-runs="$n"); else args+=(-max_total_time="$n"); fi
  echo "== fuzz_$t: $mode $n"
  "$exe" "${args[@]}" "$dir/corpus" >"$dir/log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${!pids[@]}"; do
  rc=0
  wait "${pids[$t]}" || rc=$?
  log=$out/$t/log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  if [ "$rc" -ne 0 ] || grep -q -e 'runtime error:' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' "$log"; then
    failed=1
    echo "!! fuzz_$t FAILED (exit $rc); log: $log"
    grep -m 20 -e 'check failed' -e 'runtime error' -e '^==[0-9]*==ERROR' -e 'SUMMARY' -e 'Test unit written' "$log" || true
  else
    echo "ok fuzz_$t: ${runs:-?} runs in ${secs:-?} s (${rate:-?}/s), corpus $(ls "$out/$t/corpus" | wc -l) inputs, ${cov:-cov: ?}"
  fi
done
exit $failed
