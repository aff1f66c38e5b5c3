#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the
# end-to-end sign-in of the dev configuration (bin-dev/) under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
start=$(date +%s)

./scripts/setup.sh

build="$root/build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# What this build costs: the CPU seconds of the steps it ran (the rows that
# .ninja_log gains) and the compiler cache's hit rate over them.
log_rows=0
[ -f "$build/.ninja_log" ] && log_rows=$(wc -l < "$build/.ninja_log")
ccache_before=$(ccache --print-stats 2>/dev/null || true)
built=$(date +%s)
cmake --build "$build"
built=$(( $(date +%s) - built ))
cpu=$(tail -n +"$(( log_rows + 1 ))" "$build/.ninja_log" | awk -F '\t' '!/^#/ && !seen[$1 "|" $2 "|" $5]++ { t += ($2 - $1) / 1000 } END { printf "%.0f", t }')
hits=$( { echo "$ccache_before" | sed 's/^/before\t/'; ccache --print-stats 2>/dev/null | sed 's/^/after\t/'; } | awk -F '\t' '
  $2 ~ /^(direct_cache_hit|preprocessed_cache_hit)$/ { h[$1] += $3 }
  $2 == "cache_miss" { m[$1] += $3 }
  END { hit = h["after"] - h["before"]; miss = m["after"] - m["before"]
        if (hit + miss > 0) printf "%d of %d compilations (%.0f%%)", hit, hit + miss, 100 * hit / (hit + miss)
        else printf "no compilations" }')

tested=$(date +%s)
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE e2e || status=$?
tested=$(( $(date +%s) - tested ))

# The end-to-end sign-in: the dev configuration (app, dev backend) under Xvfb.
e2e=$(date +%s)
ctest --test-dir "$build" --output-on-failure -L e2e || status=$?
e2e=$(( $(date +%s) - e2e ))

echo "build: ${built}s (${cpu} CPU s; compiler cache hits: ${hits}), tests: ${tested}s, end to end: ${e2e}s, total: $(( $(date +%s) - start ))s"
exit $status
