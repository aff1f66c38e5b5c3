#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
start=$(date +%s)

./scripts/setup.sh

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
built=$(date +%s)
cmake --build "$build"
built=$(( $(date +%s) - built ))

tested=$(date +%s)
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
tested=$(( $(date +%s) - tested ))

echo "build: ${built}s, tests: ${tested}s, total: $(( $(date +%s) - start ))s"
exit $status
