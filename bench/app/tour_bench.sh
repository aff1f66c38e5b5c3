#!/usr/bin/env bash
# What the real app costs at rest after visiting the screens in one run: the
# dev configuration under Xvfb against the dev backend, signed in as the demo
# account, as idle_bench.sh, but one process per build tours every screen.
# The dev build follows the locations appended to the file KORVO_DEV_GOTO
# names and logs each arrival; for each screen the bench waits, reads the
# process's CPU time over the measured span and its resident memory. At the
# end the wall is minimized as a window manager does and measured again;
# then, with --switches, the window is restored and switched between two
# walls, and the resident memory read after each switch.
#
#   bench/app/tour_bench.sh [--settle S] [--measure S] [--renderer R] [--screens LIST] [--switches N] [--heaptrack DIR] [NAME=BUILD_DIR]...
#     NAME=BUILD_DIR  a build folder with bin/korvo-devserver and bin-dev/korvo
#                     (default: current=build); measured one after the other
#     --settle S      seconds between opening a screen and measuring (10)
#     --measure S     seconds measured on each screen (30)
#     --renderer R    software (default) or opengl
#     --screens L     comma-separated, in the order visited (default: all of
#                     list,wall,trends,overview,alerts,team,oncall,escalation,
#                     notifications,devices,settings,help,wall-minimized);
#                     help is the help section, the field report's screen;
#                     wall-minimized is the wall again, minimized 5 s after
#                     it opens
#     --switches N    wall switches after the tour (0), settled 5 s each
#     --heaptrack DIR runs each build under heaptrack, its record in
#                     DIR/NAME.zst; the app is ended with SIGTERM after the
#                     last screen, so heaptrack_print --print-leaks lists what
#                     was alive then (compare two tours with --diff); the
#                     figures are heaptrack's, not the plain app's
# Prints one row per screen: CPU seconds a minute, % of one core, resident MB
# after it and of that the anonymous memory (not mapped from files); then the
# same at the end and the resident MB after the switches.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

. "$root/bench/app/outside.sh"
shift

settle=10; measure=30; renderer=software; switches=0; heaptrack_dir=
screens=list,wall,trends,overview,alerts,team,oncall,escalation,notifications,devices,settings,help,wall-minimized
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --settle) settle=$2; shift 2 ;;
    --measure) measure=$2; shift 2 ;;
    --renderer) renderer=$2; shift 2 ;;
    --screens) screens=$2; shift 2 ;;
    --switches) switches=$2; shift 2 ;;
    --heaptrack) heaptrack_dir=$(realpath "$2"); shift 2 ;;
    *=*) builds+=("$1"); shift ;;
    *) echo "tour_bench: unknown argument $1"; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("current=$root/build")

bench=tour_bench
. "$root/bench/app/signedin.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
# Of the resident memory: what the process allocated (heap, stacks, the
# JavaScript heap) rather than mapped from files (code, fonts).
anon_mb() { awk '/^RssAnon/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
location_of() {
  case "$1" in
    list) echo /dashboards ;;
    trends) echo /dashboards/d/trend-wall ;;
    overview) echo / ;;
    alerts) echo /alerts ;;
    team) echo /team ;;
    oncall) echo '/team?tab=oncall' ;;
    escalation) echo '/team?tab=escalation' ;;
    notifications) echo /settings/notifications/contact-methods ;;
    devices) echo /settings/devices ;;
    settings) echo /settings ;;
    help) echo /settings/help ;;
    wall-distribution) echo /dashboards/d/wall-distribution ;;
    *) echo /dashboards/d/wall-intake-treatment ;;
  esac
}
# Appends the next location and waits until the app logs its arrival.
sent=0
goto() {
  sent=$((sent + 1))
  printf '%s\n' "$1" >>"$goto_file"
  wait_log "$log" "router: dev location $sent at" || { echo "$bench: $name: no arrival at $1"; return 1; }
}

printf '%-10s %-9s %-15s %12s %9s %8s %8s\n' build renderer screen "CPU s/min" "% core" "RSS MB" "anon MB"
IFS=, read -ra screen_list <<<"$screens"
for entry in "${builds[@]}"; do
  name=${entry%%=*}; dir=${entry#*=}
  log="$logs/$name-tour.log"; goto_file="$logs/$name-goto"; : >"$goto_file"; sent=0
  env=(KORVO_DEV_GOTO=$goto_file KORVO_RENDERER=$renderer "QT_LOGGING_RULES=$QT_LOGGING_RULES;korvo.ds.motion.debug=true")
  if [ "$renderer" = software ]; then env+=(QT_QUICK_BACKEND=software); else env+=(QSG_RHI_BACKEND=opengl); fi
  if [ -n "$heaptrack_dir" ]; then
    # heaptrack starts the app as its child and writes the record once it ends.
    env "${env[@]}" heaptrack -o "$heaptrack_dir/$name" "$dir/bin-dev/korvo" >"$log" 2>&1 &
    tracer=$!
    for _ in $(seq 100); do app=$(pgrep -P $tracer -x korvo) && break; sleep 0.1; done
  else
    env "${env[@]}" "$dir/bin-dev/korvo" >"$log" 2>&1 &
    app=$!; tracer=
  fi
  wait_log "$log" 'router: at / (shell)' || { echo "$bench: $name: the app did not open signed in"; continue; }
  win=$(window_of $app)
  xdotool windowsize "$win" 1920 1080 2>/dev/null; xdotool windowmove "$win" 0 0 2>/dev/null
  for screen in "${screen_list[@]}"; do
    goto "$(location_of "$screen")" || break
    if [ "$screen" = wall-minimized ]; then
      sleep 5; "$WM_ICONIFY" "$win"
      xwininfo -id "$win" | grep -q 'Map State: IsUnMapped' || echo "$bench: $name: the window is still mapped"
      sleep 1; grep -q 'window ticker mode off' "$log" || echo "$bench: $name: the app did not report itself minimized"
    fi
    sleep "$settle"
    if ! kill -0 "$app" 2>/dev/null; then echo "$bench: $name: the app ended on $screen (log: $log)"; app=; break; fi
    before=$(cpu_ticks $app); sleep "$measure"; after=$(cpu_ticks $app); rss=$(rss_mb $app); anon=$(anon_mb $app)
    awk -v n="$name" -v r="$renderer" -v s="$screen" -v d=$((after - before)) -v t="$ticks" -v m="$measure" -v rss="$rss" -v anon="$anon" \
      'BEGIN { cpu = d / t * 60 / m; printf "%-10s %-9s %-15s %12.2f %9.1f %8d %8d\n", n, r, s, cpu, cpu / 60 * 100, rss, anon }'
  done
  [ -n "$app" ] || continue
  printf '%-10s %-9s %-15s %12s %9s %8d %8d\n' "$name" "$renderer" "end" "" "" "$(rss_mb $app)" "$(anon_mb $app)"
  if [ "$switches" -gt 0 ]; then
    xdotool windowmap --sync "$win" 2>/dev/null; xdotool windowactivate "$win" 2>/dev/null
    first=
    for i in $(seq "$switches"); do
      if [ $((i % 2)) = 1 ]; then goto /dashboards/d/wall-distribution || break
      else goto /dashboards/d/wall-intake-treatment || break; fi
      sleep 5
      [ -n "$first" ] || first=$(rss_mb $app)
    done
    printf '%-10s %-9s %-15s %12s %9s %8s\n' "$name" "$renderer" "switches" "" "" "$first → $(rss_mb $app) after $switches"
  fi
  kill "$app"; wait "$app" 2>/dev/null
  if [ -n "$tracer" ]; then wait "$tracer" 2>/dev/null; echo "$bench: $name: heaptrack record in $heaptrack_dir/$name.zst"; fi
  app=
done
