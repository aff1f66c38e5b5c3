#!/usr/bin/env bash
# The sign-in walk with a keyring that cannot keep it, on a virtual display,
# against the dev backend:
#
#   scripts/keyring-walk.sh <build-dir> [screenshot-dir]
#
# Needs bin-dev/korvo (with bin-dev/data/app.so) and bin/korvo-devserver
# built in <build-dir> (targets korvo, app_dev, korvo-devserver). In a private
# network namespace (its own 127.0.0.1, so the dev backend's fixed ports never
# meet another run's), throwaway HOME and XDG folders, a private D-Bus session
# whose gnome-keyring has no login collection (testing/with-empty-keyring.sh)
# and the virtual display :77: starts korvo-devserver and korvo, signs in with
# the demo account by typing, checks that the shell shows (no "Check your
# details"), that the keyring refused the sign-in and that no token reached a
# file, takes screenshots while the one-line notice shows, then starts the app
# again and checks that it asks for the sign-in. Screenshots and logs go to
# the screenshot folder (default: <build-dir>/walks/keyring). Needs root or
# unprivileged user namespaces (unshare).
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    if [ $# -lt 1 ] || [ $# -gt 2 ]; then
        echo "usage: $0 <build-dir> [screenshot-dir]" >&2
        exit 2
    fi
    build=$(cd "$1" && pwd)
    shots=${2:-$build/walks/keyring}
    here=$(cd "$(dirname "$0")" && pwd)
    root=$(cd "$here/.." && pwd)
    missing=()
    for tool in unshare ip xvfb-run xdotool import dbus-run-session dbus-send gnome-keyring-daemon timeout; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for program in "$build/bin-dev/korvo" "$build/bin/korvo-devserver" "$build/bin-dev/data/app.so"; do
        [ -e "$program" ] || missing+=("$program")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "keyring-walk: FAIL: missing ${missing[*]}"
        exit 1
    fi
    mkdir -p "$shots"
    rm -f "$shots"/*.png "$shots"/*.log
    shots=$(cd "$shots" && pwd)
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvo-keyring-walk.XXXXXX")
    # Its own loopback; the default route onto it lets the app's connectivity
    # check (online while a default route exists) see a network, and keeps
    # anything addressed elsewhere inside.
    unshare_args=(--net)
    [ "$(id -u)" -eq 0 ] || unshare_args+=(--map-root-user)
    set +e
    TMPDIR="$work" KORVO_WALK_OUTER_HOME="${HOME:-/nonexistent}" timeout --kill-after=10 240 \
        unshare "${unshare_args[@]}" sh -c 'ip link set lo up && ip route add default dev lo && exec "$@"' sh \
        "$root/testing/with-empty-keyring.sh" \
        xvfb-run -n 77 -s "-screen 0 1600x900x24 -nolisten tcp" \
        "$here/$(basename "$0")" --inside "$root" "$build" "$shots"
    status=$?
    set -e
    rm -rf "$work"
    echo "keyring-walk: screenshots and logs in $shots"
    if [ $status -eq 0 ]; then
        echo "keyring-walk: PASS"
        exit 0
    fi
    echo "keyring-walk: FAIL (exit $status)"
    exit 1
fi

# --- Inside: own network, throwaway folders, empty keyring, virtual display. -
root=$2
build=$3
shots=$4

fail() {
    echo "keyring-walk: FAIL: $*"
    exit 1
}
step() { echo "keyring-walk: ok - $*"; }

[ -n "${KORVO_WALK_OUTER_HOME:-}" ] && [ "$HOME" != "$KORVO_WALK_OUTER_HOME" ] || fail "HOME is not a throwaway folder"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no D-Bus session"
unset KORVO_WALK_OUTER_HOME WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="korvo.router.debug=true"

devdir="$XDG_DATA_HOME/korvo-dev"
server=""
app=""

stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    local _
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    local status=$?
    trap - EXIT
    stop "$app"
    stop "$server"
    if [ $status -ne 0 ]; then
        for log in "$shots"/*.log; do
            [ -f "$log" ] || continue
            echo "--- last lines of $(basename "$log") ---"
            sed -E 's/eyJ[A-Za-z0-9_-]*(\.[A-Za-z0-9_-]*)*/<jwt>/g' "$log" | tail -n 20
        done
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

now() { date +%s%N | cut -b1-13; }
wait_for_line() {
    local file=$1 seconds=$2 pattern=$3 pid=${4:-}
    local deadline=$(( $(now) + seconds * 1000 ))
    until grep -Eq -- "$pattern" "$file" 2>/dev/null; do
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "keyring-walk: process $pid ended while waiting for: $pattern"
            return 1
        fi
        [ "$(now)" -lt "$deadline" ] || { echo "keyring-walk: no \"$pattern\" in $(basename "$file") within ${seconds} s"; return 1; }
        sleep 0.1
    done
}
xdo() { timeout 10 xdotool "$@"; }
shot() { timeout 20 import -window root "$shots/$1.png" || fail "screenshot $1 failed"; }
port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
app_window() {
    local deadline=$(( $(now) + 20000 )) window=""
    while :; do
        window=$(xdo search --onlyvisible --pid "$app" 2>/dev/null | tail -n 1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$app" 2>/dev/null || return 1
        [ "$(now)" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}
type_stdin() {
    local text
    IFS= read -r text
    printf 'type --delay 30 %s\n' "$text" | xdo -
}
start_app() {
    "$build/bin-dev/korvo" >"$shots/$1.log" 2>&1 &
    app=$!
    wait_for_line "$shots/$1.log" 30 'router: at /login \(full window\)' "$app" || fail "the login screen did not show"
    window=$(app_window) || fail "the app's window did not show"
    xdo windowfocus --sync "$window" || fail "the app's window did not take the focus"
}

# 1. Certificates and the demo account; the dev backend on this namespace's
# own loopback.
"$root/scripts/devcerts.sh" >"$shots/devcerts.log" 2>&1 || fail "scripts/devcerts.sh failed"
email=$(sed -n 's/^email=//p' "$devdir/demo-account")
password=$(sed -n 's/^password=//p' "$devdir/demo-account")
[[ $password =~ ^[A-Za-z0-9]+$ ]] || fail "the demo password has characters this walk cannot type"
"$build/bin/korvo-devserver" >"$shots/devserver.log" 2>&1 &
server=$!
deadline=$(( $(now) + 20000 ))
for port in 8443 8444 8445; do
    until port_open "$port"; do
        kill -0 "$server" 2>/dev/null || fail "korvo-devserver stopped"
        [ "$(now)" -lt "$deadline" ] || fail "korvo-devserver does not answer on port $port"
        sleep 0.1
    done
done
step "korvo-devserver answers"

# 2. The keyring answers but has no login collection.
timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' \
    || fail "no Secret Service on the session bus"
collections=$(timeout 5 dbus-send --session --print-reply=literal --dest=org.freedesktop.secrets \
    /org/freedesktop/secrets org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.Secret.Service string:Collections 2>&1) || fail "the Secret Service does not answer: $collections"
case $collections in
    */collection/login*) fail "the keyring has a login collection: $collections" ;;
esac
step "the Secret Service answers without a login collection:$(printf '%s' "$collections" | tr -s ' \n' ' ')"

# 3. Sign in by typing: the shell shows, with the notice.
start_app app
sleep 1
printf '%s\n' "$email" | type_stdin
xdo key Return
sleep 1
printf '%s\n' "$password" | type_stdin
xdo key Return
wait_for_line "$shots/app.log" 30 'router: at / \(shell\)' "$app" || { shot 1-no-shell; fail "the shell did not show after signing in"; }
sleep 0.5
shot 1-signed-in-notice
sleep 1
shot 2-signed-in-notice-later
grep -q 'secure store write failed: Object does not exist at path' "$shots/app.log" \
    || fail "the keyring did not refuse the write as expected"
grep -q 'sign-ins are kept in memory' "$shots/app.log" || fail "no log line about keeping the sign-in in memory"
step "signed in with the keyring refusing the write; the sign-in is kept in memory"
sleep 5
shot 3-signed-in-after-the-notice

# 4. Nothing of the session in a file.
if grep -rlsI 'eyJ' "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" \
        --exclude-dir=korvo-dev >"$shots/token-files.log" 2>/dev/null; then
    fail "a token reached a file: $(tr '\n' ' ' <"$shots/token-files.log")"
fi
step "no token in the throwaway HOME or XDG folders"

# 5. The next start asks for the sign-in again.
stop "$app"
app=""
start_app app-again
sleep 2
shot 4-next-start-asks-again
step "the next start shows the sign-in screen"
