#!/usr/bin/env bash
# How long closing the window takes: the dev configuration under Xvfb against
# the dev backend, signed in as the demo account, on the 44-panel wall. Each
# run opens the wall, waits, asks the window to close the way a window
# manager does (WM_DELETE_WINDOW, bench/app/wm_close.c) and times until the
# process is gone.
#
#   bench/app/close_bench.sh [--settle S] [--runs N] [NAME=BUILD_DIR]...
#     NAME=BUILD_DIR  a build folder with bin/korvo-devserver and bin-dev/korvo
#                     (default: current=build); runs alternate between them
#     --settle S      seconds between opening the wall and closing (20)
#     --runs N        runs of each build (5)
# Prints one row per run: build, milliseconds from the close to the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

. "$root/bench/app/outside.sh"
shift

settle=20; runs=5
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --settle) settle=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *=*) builds+=("$1"); shift ;;
    *) echo "close_bench: unknown argument $1"; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("current=$root/build")

bench=close_bench
. "$root/bench/app/signedin.sh"

printf '%-10s %4s %10s\n' build run "close ms"
for run in $(seq "$runs"); do
  for entry in "${builds[@]}"; do
    name=${entry%%=*}; dir=${entry#*=}
    log="$logs/$name-$run.log"
    KORVO_DEV_OPEN=/dashboards/d/wall-intake-treatment "$dir/bin-dev/korvo" >"$log" 2>&1 &
    app=$!
    win=$(window_of $app)
    xdotool windowsize "$win" 1920 1080 2>/dev/null; xdotool windowmove "$win" 0 0 2>/dev/null
    sleep "$settle"
    if ! kill -0 "$app" 2>/dev/null; then echo "close_bench: $name run $run: the app ended"; tail -5 "$log"; app=; continue; fi
    ms=$("$WM_CLOSE" "$win" "$app")
    wait "$app" 2>/dev/null; code=$?
    printf '%-10s %4d %10s   (exit %d)\n' "$name" "$run" "$ms" "$code"
    app=
  done
done
