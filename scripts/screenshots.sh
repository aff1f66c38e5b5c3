#!/usr/bin/env bash
# The README's screenshots, made again from the running dev app:
#
#   scripts/screenshots.sh [build-dir] [output-dir]
#
# build-dir (default: build) needs bin-dev/korvo with bin-dev/data/app.so and
# bin/korvo-devserver (targets korvo, app_dev, korvo-devserver); the pictures
# go to output-dir (default: docs/screenshots). In a private network namespace
# (its own 127.0.0.1, so the dev backend's fixed ports never meet another
# run's), throwaway HOME and XDG folders with an unlocked keyring and a
# virtual display of 1440 × 900: starts korvo-devserver, signs the demo account
# in by typing, then starts the app at each screen (KORVO_DEV_OPEN), lets its
# data come in, and keeps the picture as a compact PNG (256 colours):
#   overview.png  the plant overview ("/")
#   wall.png      the instrument wall "wall-intake-treatment"
#   alerts.png    the alert list ("/alerts")
# Needs root or unprivileged user namespaces (unshare). The logs of a failed
# run are printed.
set -euo pipefail

width=1440
height=900

if [ "${1:-}" != --inside ]; then
    if [ $# -gt 2 ]; then
        echo "usage: $0 [build-dir] [output-dir]" >&2
        exit 2
    fi
    here=$(cd "$(dirname "$0")" && pwd)
    root=$(cd "$here/.." && pwd)
    build=$(cd "${1:-$root/build}" && pwd)
    out=${2:-$root/docs/screenshots}
    missing=()
    for tool in unshare ip xvfb-run xdotool import convert dbus-run-session dbus-send gnome-keyring-daemon timeout; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for program in "$build/bin-dev/korvo" "$build/bin-dev/data/app.so" "$build/bin/korvo-devserver"; do
        [ -e "$program" ] || missing+=("$program")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "screenshots: FAIL: missing ${missing[*]} (scripts/setup.sh installs the tools;" \
            "cmake --build $build --target korvo app_dev korvo-devserver builds the programs)" >&2
        exit 1
    fi
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvo-screenshots.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/logs"
    # Its own loopback; the default route onto it lets the app's connectivity
    # check (online while a default route exists) see a network.
    unshare_args=(--net)
    [ "$(id -u)" -eq 0 ] || unshare_args+=(--map-root-user)
    set +e
    TMPDIR="$work" KORVO_WALK_OUTER_HOME="${HOME:-/nonexistent}" timeout --kill-after=10 300 \
        unshare "${unshare_args[@]}" sh -c 'ip link set lo up && ip route add default dev lo && exec "$@"' sh \
        "$root/testing/with-keyring.sh" \
        xvfb-run -a -s "-screen 0 ${width}x${height}x24 -nolisten tcp" \
        "$here/$(basename "$0")" --inside "$root" "$build" "$work/logs" "$out"
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        echo "screenshots: FAIL (exit $status)"
        exit 1
    fi
    ls -l "$out"/*.png
    exit 0
fi

# --- Inside: own network, throwaway folders, keyring, virtual display. ------
root=$2
build=$3
shots=$4
out=$5

walk=screenshots
. "$root/scripts/walklib.sh"
walk_check_session

walk_dev_accounts
walk_start_devserver

# Sign in once; the keyring keeps the session for the starts below.
walk_start_app_at_login signin
walk_sign_in signin
step "signed in as the demo account"
stop "$app"
app=""

# One screen: start the app there, fill the display with its window, wait for
# the router and for the data, take the picture.
picture() { # name location router-line-pattern seconds
    local name=$1 location=$2 pattern=$3 seconds=$4 window
    KORVO_DEV_OPEN=$location "$build/bin-dev/korvo" >"$shots/$name.log" 2>&1 &
    app=$!
    window=$(app_window) || fail "$name: the app's window did not show"
    xdo windowmove "$window" 0 0 || true
    xdo windowsize "$window" "$width" "$height" || true
    wait_for_line "$shots/$name.log" 30 "$pattern" "$app" || fail "$name: the app did not open $location"
    grep -q 'router: at /login' "$shots/$name.log" && fail "$name: the app asked for the sign-in again"
    # The panels' data, the alert store and the simulation's first readings.
    sleep "$seconds"
    kill -0 "$app" 2>/dev/null || fail "$name: the app ended"
    xdo mousemove "$width" "$height" || true
    sleep 1
    timeout 20 import -window root "$shots/$name-full.png" || fail "$name: the screenshot failed"
    convert "$shots/$name-full.png" -resize 1200x -colors 256 -strip "PNG8:$out/$name.png" \
        || fail "$name: converting the screenshot failed"
    step "$name.png: $location ($(( $(stat -c %s "$out/$name.png") / 1024 )) KB)"
    stop "$app"
    app=""
}

picture overview / 'router: at / \(shell\)' 10
picture wall /dashboards/d/wall-intake-treatment 'router: at /dashboards \(shell\)' 10
picture alerts /alerts 'router: at /alerts \(shell\)' 10
