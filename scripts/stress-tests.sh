#!/usr/bin/env bash
# Runs the whole test suite under CPU load, in a random order, several times
# in a row, and stops at the first run that fails. A test that waits on wall
# time, or races a fixture it outlives, fails here long before it fails CI.
#
#   ./scripts/stress-tests.sh [runs] [build folder]     (defaults: 5, build)
#
# The load is stress-ng on about twice as many workers as there are cores;
# the tests run with as many jobs as there are cores. Not part of .ci/run:
# run it before you call an issue done.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${2:-build}
cores=$(nproc)

if ! command -v stress-ng >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends stress-ng
fi

[ -d "$build" ] || { echo "stress: no build in $build (run ./scripts/test.sh or cmake --build first)" >&2; exit 2; }

load_pid=""
stop_load() { [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_load EXIT

stress-ng --cpu $((cores * 2)) --cpu-method matrixprod --quiet &
load_pid=$!

for run in $(seq 1 "$runs"); do
  start=$(date +%s)
  log="$build/stress-run-$run.log"
  if ctest --test-dir "$build" -j "$cores" --schedule-random --output-on-failure -LE e2e >"$log" 2>&1 \
     && ctest --test-dir "$build" --output-on-failure -L e2e >>"$log" 2>&1; then
    echo "stress: run $run of $runs passed in $(( $(date +%s) - start ))s ($(grep -E 'tests passed' "$log" | head -1))"
  else
    echo "stress: run $run of $runs FAILED after $(( $(date +%s) - start ))s; see $log:" >&2
    grep -E '\*\*\*Failed|\(Failed\)|\(Timeout\)|\(SEGFAULT\)|Subprocess aborted|Exception' "$log" >&2 || true
    exit 1
  fi
done
echo "stress: $runs runs in a row passed under a load of $((cores * 2)) workers"
