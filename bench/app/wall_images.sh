#!/usr/bin/env bash
# What images a shown wall holds: heaptrack over the viewer test that opens
# the 44-panel wall "wall-intake-treatment" (in-process dev backend, software
# scene graph on the offscreen platform, 1600 × 1000) and pushes to it.
# Prints the peak heap, the peak of all QImage pixels and the painted items'
# pictures among them (count and bytes).
#
#   bench/app/wall_images.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
command -v heaptrack >/dev/null || { echo "wall_images: needs heaptrack (apt-get install heaptrack)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen heaptrack -o "$work/heap" "$build/tests/features/dashboards/dashboards_tests" \
  --gtest_filter='DashboardViewerBackend.APushRepaintsOnlyTheTileWhoseReadingChanged' >"$work/run.log" 2>&1
heaptrack_print -f "$work/heap.zst" --print-peaks 1 --print-allocators 0 --print-temporary 0 --print-leaks 0 \
  -n 1 -s 20 >"$work/peaks.txt" 2>/dev/null
heaptrack_print -f "$work/heap.zst" 2>/dev/null | grep '^peak heap'
# The first block is QImageData::create; its callers follow, each with its
# stack: those under a painted item's updatePaintNode are its pictures (the
# pixels; the small entries are the images' headers).
awk '
  /peak memory consumed over/ { if (seen) exit; seen = 1; print "QImage memory at the peak: " $1 " from " $6 " allocations"; next }
  / consumed over .* calls from:/ { size = $1; calls = $4; first = ""; next }
  first == "" && size != "" { first = $1 }
  /updatePaintNode/ && size != "" { print "  under updatePaintNode: " size " from " calls " allocations (" first ")"; size = "" }
' "$work/peaks.txt"
