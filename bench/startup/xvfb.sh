#!/usr/bin/env bash
# The start-up benchmark on a virtual display, as a person's session would
# draw: Xvfb at 1920 x 1080, the renderer the program chooses there.
#   bench/startup/xvfb.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
build=${1:-build}
shift || true
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/startup/korvo_startup_bench" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
