#!/usr/bin/env bash
# The recorder's paint bench and uPlot in node on the same series at the same
# size, one after the other in one go, and the ratio of their medians.
#
#   bench/recorder-uplot/run.sh [build-folder] [repetitions]
#
# Needs a built rendering_bench (cmake --build <build-folder> --target
# rendering_bench) and node 20; installs the pinned npm packages on first use.
# RENDERING_BENCH=<program> times another build's rendering_bench instead.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
reps="${2:-9}"
bench="${RENDERING_BENCH:-$build/bench/rendering/rendering_bench}"
[[ -x "$bench" ]] || { echo "no rendering_bench in $build: build the rendering_bench target first" >&2; exit 1; }

if [[ ! -d "$here/node_modules/uplot" ]]; then
    (cd "$here" && npm ci --no-audit --no-fund >/dev/null)
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter='BM_RecorderPaint(166650|1M)(Cold|Warm)$' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$out/korvo.csv" 2>/dev/null
(cd "$here" && node bench.js "$reps") >"$out/uplot.txt"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
awk -F, -v uplot="$out/uplot.txt" '
    BEGIN {
        while ((getline line < uplot) > 0) {
            split(line, f, " ")
            u[f[1]] = f[2]
        }
    }
    $1 ~ /_median"?$/ {
        name = $1
        gsub(/"/, "", name)
        sub(/_median$/, "", name)
        sub(/^BM_RecorderPaint/, "", name)
        phase = name ~ /Cold$/ ? "cold" : "warm"
        count = name
        sub(/(Cold|Warm)$/, "", count)
        key = "uplot_" count "_" phase
        ms = $3
        if (!(key in u))
            next
        printf "%-8s %-5s korvo %7.2f ms   uplot %7.2f ms   korvo/uplot %.2f\n", count, phase, ms, u[key], ms / u[key]
    }
' "$out/korvo.csv"
