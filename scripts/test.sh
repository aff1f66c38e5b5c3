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

# The end-to-end sign-in runs the dev configuration (app, dev backend) under
# Xvfb; most of it comes from the compiler cache of the build above.
e2e=$(date +%s)
dev="$root/build-dev"
cmake -S . -B "$dev" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_DEV_BUILD=ON >/dev/null
cmake --build "$dev" --target korvo app korvo-devserver
ctest --test-dir "$dev" --output-on-failure -R signin_e2e || status=$?
e2e=$(( $(date +%s) - e2e ))

echo "build: ${built}s, tests: ${tested}s, end to end: ${e2e}s, total: $(( $(date +%s) - start ))s"
exit $status
