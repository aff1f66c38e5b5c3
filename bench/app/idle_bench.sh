#!/usr/bin/env bash
# What the real app costs at rest: the dev configuration under Xvfb against
# the dev backend, signed in as the demo account. For each build, renderer and
# screen it waits, then reads the process's CPU time over a minute and its
# resident memory from /proc.
#
#   bench/app/idle_bench.sh [--settle S] [--measure S] [--screens LIST] [NAME=BUILD_DIR]...
#     NAME=BUILD_DIR  a build folder with bin/korvo-devserver and bin-dev/korvo
#                     (default: current=build); several are measured in turn,
#                     one screen at a time, so their figures share the machine
#     --settle S      seconds between opening a screen and measuring (60)
#     --measure S     seconds measured (60)
#     --renderers L   comma-separated: software,opengl (both)
#     --screens L     comma-separated: list,wall,wall-minimized,trends,overview,board,alerts,team,oncall,escalation,notifications,devices
#                     (all but trends, overview and board; trends is the trend wall,
#                     eight live charts; overview is "/"; board is "/" as the
#                     wall-mount board: the wall-mount display preference on
#                     and the dark appearance, stored before the app starts)
# wall-minimized minimizes the window 15 s after it opens as a window manager
# does (Xvfb has none): WM_STATE IconicState and unmapped (bench/app/wm_iconify.c).
# Prints one row per run: CPU seconds a minute, % of one core, resident MB.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

. "$root/bench/app/outside.sh"
shift

settle=60; measure=60; renderers=software,opengl; screens=list,wall,wall-minimized
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --settle) settle=$2; shift 2 ;;
    --measure) measure=$2; shift 2 ;;
    --renderers) renderers=$2; shift 2 ;;
    --screens) screens=$2; shift 2 ;;
    *=*) builds+=("$1"); shift ;;
    *) echo "idle_bench: unknown argument $1"; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("current=$root/build")

bench=idle_bench
. "$root/bench/app/signedin.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

printf '%-10s %-9s %-15s %12s %9s %8s\n' build renderer screen "CPU s/min" "% core" "RSS MB"
IFS=, read -ra screen_list <<<"$screens"
IFS=, read -ra renderer_list <<<"$renderers"
for renderer in "${renderer_list[@]}"; do
  for screen in "${screen_list[@]}"; do
    for entry in "${builds[@]}"; do
      name=${entry%%=*}; dir=${entry#*=}
      case "$screen" in
        list) location=/dashboards ;;
        trends) location=/dashboards/d/trend-wall ;;
        alerts) location=/alerts ;;
        team) location=/team ;;
        oncall) location='/team?tab=oncall' ;;
        escalation) location='/team?tab=escalation' ;;
        notifications) location=/settings/notifications/contact-methods ;;
        devices) location=/settings/devices ;;
        board|overview) location=/ ;;
        *) location=/dashboards/d/wall-intake-treatment ;;
      esac
      env=(KORVO_DEV_OPEN=$location KORVO_RENDERER=$renderer "QT_LOGGING_RULES=$QT_LOGGING_RULES;korvo.ds.motion.debug=true")
      if [ "$renderer" = software ]; then env+=(QT_QUICK_BACKEND=software); else env+=(QSG_RHI_BACKEND=opengl); fi
      log="$logs/$name-$renderer-$screen.log"
      prefs="$XDG_CONFIG_HOME/korvo/preferences.ini"
      if [ "$screen" = board ]; then
        # The board's preferences for this run only; the others keep the file as it was.
        mkdir -p "$(dirname "$prefs")"; touch "$prefs"; cp "$prefs" "$logs/preferences.ini"
        grep -v -e '^wall_mount_display=' -e '^appearance_mode=' "$logs/preferences.ini" | grep -v '^\[General\]$' >"$logs/rest.ini"
        { echo '[General]'; echo 'wall_mount_display=true'; echo 'appearance_mode=dark'; cat "$logs/rest.ini"; } >"$prefs"
      fi
      env "${env[@]}" "$dir/bin-dev/korvo" >"$log" 2>&1 &
      app=$!
      win=$(window_of $app)
      xdotool windowsize "$win" 1920 1080 2>/dev/null; xdotool windowmove "$win" 0 0 2>/dev/null
      if [ "$screen" = wall-minimized ]; then
        sleep 15; "$WM_ICONIFY" "$win"
        xwininfo -id "$win" | grep -q 'Map State: IsUnMapped' || echo "idle_bench: $name: the window is still mapped"
        # Builds that report their ticker mode say whether they saw it.
        sleep 1; seen=$(grep -m1 'window ticker mode off' "$log")
        [ -n "$seen" ] || echo "idle_bench: $name: the app did not report itself minimized"
      fi
      sleep "$settle"
      if ! kill -0 "$app" 2>/dev/null; then echo "idle_bench: $name $renderer $screen: the app ended (log: $log)"; app=; continue; fi
      before=$(cpu_ticks $app); sleep "$measure"; after=$(cpu_ticks $app); rss=$(rss_mb $app)
      awk -v n="$name" -v r="$renderer" -v s="$screen" -v d=$((after - before)) -v t="$ticks" -v m="$measure" -v rss="$rss" \
        'BEGIN { cpu = d / t * 60 / m; printf "%-10s %-9s %-15s %12.2f %9.1f %8d\n", n, r, s, cpu, cpu / 60 * 100, rss }'
      kill "$app"; wait "$app" 2>/dev/null; app=
      [ "$screen" = board ] && cp "$logs/preferences.ini" "$prefs"
    done
  done
done
