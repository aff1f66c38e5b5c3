#!/usr/bin/env bash
# Builds from scratch into a temporary folder with the compiler cache off and
# prints what the build costs: wall time, CPU seconds of the compile and link
# steps (from .ninja_log), steps by kind, the most expensive steps, and CPU
# seconds per thousand lines of C++/QML, and each test program's link set
# (libraries linked) and size.
#
#   scripts/build-cost.sh [-j N] [-k] [-- cmake args] [targets…]
#     -j N   parallel jobs (default: all cores)
#     -k     keep the build folder (its path is printed)
#   Extra CMake arguments come after "--" and before the targets, e.g.
#     scripts/build-cost.sh -- -DKORVO_PCH=OFF -- korvo app
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc)
keep=0
cmake_args=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -k) keep=1; shift ;;
    --) shift
        while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
        [ $# -gt 0 ] && shift ;;
    *) targets+=("$1"); shift ;;
  esac
done

build=$(mktemp -d "${TMPDIR:-/tmp}/korvo-cost.XXXXXX")
[ "$keep" = 1 ] || trap 'rm -rf "$build"' EXIT

export CCACHE_DISABLE=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER= "${cmake_args[@]}" >/dev/null

start=$(date +%s.%N)
cmake --build "$build" -j "$jobs" ${targets[@]:+--target "${targets[@]}"} >"$build/build.log" 2>&1 || {
  tail -40 "$build/build.log"; echo "build-cost: build failed (log: $build/build.log)"; keep=1; trap - EXIT; exit 1; }
wall=$(echo "$(date +%s.%N) - $start" | bc)

loc=$(git -C "$root" ls-files -- '*.cpp' '*.h' '*.qml' | (cd "$root" && xargs cat) | wc -l)

# One ninja_log row per output; a step with several outputs shares start, end
# and command hash, so rows are folded on those.
awk -v wall="$wall" -v jobs="$jobs" -v loc="$loc" -F '\t' '
  function kind(out) {
    if (out ~ /\.o$/) {
      if (out ~ /qmltyperegistrations/) return "type registration"
      if (out ~ /qmlcache|\.qml\.cpp|\.js\.cpp|qmlcache_loader/) return "QML cache"
      if (out ~ /_autogen\/|mocs_compilation|\/moc_/) return "moc/autogen"
      if (out ~ /cmake_pch/) return "precompiled header"
      return "C++"
    }
    if (out ~ /\.gch$/) return "precompiled header"
    if (out ~ /_autogen|moc_.*\.cpp$|mocs_compilation/) return "moc/autogen"
    if (out ~ /qmltyperegistrations|\.qmltypes$|_qmltyperegistration/) return "type registration"
    if (out ~ /\.qmlcache\/|qmlcache_loader/) return "QML cache"
    if (out ~ /\.(a|so)$/ || out ~ /(^|\/)bin\// || out ~ /tests?\/[^.]*$/) return "link"
    return "other"
  }
  NR > 1 && !/^#/ {
    key = $1 "|" $2 "|" $5
    if (key in seen) next
    seen[key] = 1
    d = ($2 - $1) / 1000.0
    k = kind($4)
    if (k == "other" && $4 !~ /\./) k = "link"
    n[k]++; t[k] += d; total += d; steps++
    printf "%.2f\t%s\t%s\n", d, k, $4 > "/dev/stderr"
  }
  END {
    printf "wall time:             %8.1f s  (-j %d)\n", wall, jobs
    printf "CPU seconds (steps):   %8.1f s\n", total
    printf "2-core wall estimate:  %8.1f s  (CPU s / 2)\n", total / 2
    printf "lines of C++/QML:      %8d\n", loc
    printf "CPU s per 1000 lines:  %8.1f\n", total / (loc / 1000.0)
    printf "steps:                 %8d\n", steps
    split("C++|moc/autogen|QML cache|type registration|precompiled header|link|other", ks, "|")
    for (i = 1; i in ks; i++) if (ks[i] in n)
      printf "  %-20s %6d steps %9.1f s\n", ks[i], n[ks[i]], t[ks[i]]
  }' "$build/.ninja_log" 2>"$build/steps.tsv"

echo "most expensive steps:"
sort -rn "$build/steps.tsv" | awk -F '\t' 'NR <= 15 { printf "  %7.1f s  %-18s %s\n", $1, $2, $3 }'
# Test executables: the programs under tests/ (not the stand-in modules).
tests=$(find "$build/tests" -type f -executable ! -name '*.so' ! -name '*.sh' -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | wc -l)
echo "test executables:      $tests"
# Each test program's link set (the static libraries and shared objects on
# its link line, and how many of them are our own) and its size.
python3 - "$build" <<'PY'
import os, re, sys
build = sys.argv[1]
ninja = open(os.path.join(build, "build.ninja")).read()
rows = []
for m in re.finditer(r"^build (\S+?)(?: \S+)*?: CXX_EXECUTABLE_LINKER__\S+ .*\n((?:  .*\n)*)", ninja, re.M):
    out = m.group(1)
    if not out.startswith("tests/"):
        continue
    libs = re.search(r"^  LINK_LIBRARIES = (.*)$", m.group(2), re.M)
    names = {os.path.basename(t) for t in (libs.group(1).split() if libs else [])}
    names = {n for n in names if n.endswith(".a") or re.search(r"\.so(\.|$)", n)}
    path = os.path.join(build, out)
    size = os.path.getsize(path) if os.path.exists(path) else 0
    rows.append((size, os.path.basename(out), len(names), sum(n.startswith("libkorvo") for n in names)))
print("test programs (libraries linked, of them ours, size):")
for size, name, n, ours in sorted(rows, reverse=True):
    print(f"  {name:28s} {n:4d} {ours:4d} {size / 1e6:7.1f} MB")
PY
[ "$keep" = 1 ] && echo "build folder: $build"
exit 0
