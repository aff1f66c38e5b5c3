#!/usr/bin/env bash
# The offline-start walk on a virtual display, against the dev backend:
#
#   scripts/offline-walk.sh <build-dir> [screenshot-dir]
#
# Needs root (a private network namespace) and bin-dev/korvo (with
# bin-dev/data/app.so), bin/korvo-devserver and bin/korvo-fake-notifications
# built in <build-dir>. In a private network namespace, throwaway HOME and XDG
# folders, a private D-Bus session (unlocked keyring) with the fake
# notification service on it and a virtual X display: starts korvo-devserver
# with 90-second tokens, signs in with the demo account by typing, quits the
# app and waits until its session is due for renewal; takes the backend and
# the identity provider out of reach (connections refused), starts the app
# again, brings them back and, without touching the window, raises a critical
# alert at the active site: its notification must show on the bus, which only
# the app's alert socket raises here (push is off: the app runs as "elevated").
# Screenshots and logs go to the screenshot folder (default:
# <build-dir>/walks/offline).
set -euo pipefail

if [ "${1:-}" != --inside ] && [ "${1:-}" != --netns ]; then
    if [ $# -lt 1 ] || [ $# -gt 2 ]; then
        echo "usage: $0 <build-dir> [screenshot-dir]" >&2
        exit 2
    fi
    build=$(cd "$1" && pwd)
    shots=${2:-$build/walks/offline}
    here=$(cd "$(dirname "$0")" && pwd)
    root=$(cd "$here/.." && pwd)
    fake="$build/bin/korvo-fake-notifications"
    missing=()
    for tool in unshare ip xvfb-run xdotool import dbus-run-session dbus-send gnome-keyring-daemon timeout curl python3; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for program in "$build/bin-dev/korvo" "$build/bin/korvo-devserver" "$build/bin-dev/data/app.so" "$fake"; do
        [ -e "$program" ] || missing+=("$program")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "offline-walk: FAIL: missing ${missing[*]}"
        exit 1
    fi
    [ "$(id -u)" = 0 ] || { echo "offline-walk: FAIL: needs root for a private network namespace"; exit 1; }
    mkdir -p "$shots"
    rm -f "$shots"/*.png "$shots"/*.log
    shots=$(cd "$shots" && pwd)
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvo-offline-walk.XXXXXX")
    set +e
    TMPDIR="$work" KORVO_WALK_OUTER_HOME="${HOME:-/nonexistent}" timeout --kill-after=10 420 \
        unshare --net "$here/$(basename "$0")" --netns "$root" "$build" "$shots" "$fake"
    status=$?
    set -e
    rm -rf "$work"
    echo "offline-walk: screenshots and logs in $shots"
    if [ $status -eq 0 ]; then
        echo "offline-walk: PASS"
        exit 0
    fi
    echo "offline-walk: FAIL (exit $status)"
    exit 1
fi

if [ "$1" = --netns ]; then
    # A loopback of our own and a stand-in network link with a default route,
    # so the system reports a network; then the keyring, the bus and the
    # display.
    ip link set lo up
    ip link add walk0 type veth peer name walk1
    ip addr add 10.99.0.1/24 dev walk0
    ip link set walk0 up
    ip link set walk1 up
    ip route add default via 10.99.0.2 dev walk0
    exec "$2/testing/with-keyring.sh" xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" \
        "$2/scripts/$(basename "$0")" --inside "${@:2}"
fi

# --- Inside: own network, throwaway folders, private D-Bus, virtual display. -
root=$2
build=$3
shots=$4
fake=$5
walk=offline-walk
. "$root/scripts/walklib.sh"
walk_check_session
# Push off: the only way a new alert reaches this desktop is the alert socket.
export KORVO_ELEVATED=1

# The ids of the open notifications whose summary starts with $1.
open_notifications() {
    notification_state | python3 -c '
import json, sys
text = sys.stdin.read().strip()
state = json.loads(text[text.index("{"):])
print(" ".join(str(n["id"]) for n in state.get("open", []) if n.get("summary", "").startswith(sys.argv[1])))
' "$1" 2>/dev/null || true
}
# The network goes: the default route goes, and connections to the backend
# and the identity provider on the loopback are refused at once; the error
# collector stays.
out_of_reach() {
    ip route del default
    ip rule add pref 100 lookup local
    ip rule del pref 0 lookup local
    ip rule add pref 10 ipproto tcp dport 8443 prohibit
    ip rule add pref 11 ipproto tcp dport 8445 prohibit
}
back_in_reach() {
    ip rule del pref 10
    ip rule del pref 11
    ip route add default via 10.99.0.2 dev walk0
}

# 1. Certificates and the demo account; the fake notification service.
walk_dev_accounts
walk_start_notifications "$fake"

# 2. The dev backend, with tokens that last 90 s (renewed in their last 60 s).
walk_start_devserver --token-lifetime 90

# 3. Sign in by typing, then quit.
walk_start_app_at_login app
walk_sign_in app
signed_in=$(now)
sleep 3
shot 1-signed-in
stop "$app"
app=""
step "signed in and quit"

# 4. The session is due for renewal; the network goes; the app starts.
until [ $(( $(now) - signed_in )) -ge 40000 ]; do sleep 1; done
out_of_reach
port_open 8443 && fail "the backend is still in reach"
echo "--- offline start ---" >>"$shots/app.log"
"$build/bin-dev/korvo" >>"$shots/app.log" 2>&1 &
app=$!
wait_for_line "$shots/app.log" 60 'router: at / \(shell\)' "$app" || { shot 2-no-shell; fail "the shell did not show at an offline start"; }
sleep 15
shot 2-offline-start
step "started offline with a session due for renewal"

# 5. The network comes back; nobody touches the window.
back_in_reach
port_open 8443 || fail "the backend is not back in reach"
back=$(now)
step "the network is back"
wait_for_line "$shots/app.log" 10 'korvo.connectivity: a route out is back: online' "$app" \
    || fail "the app did not notice the network back"
step "the app noticed the network back"
# The socket retries on its back-off (at most 30 s between tries).
sleep 40
site=$(sed -n 's/^active_site_slug=//p' "$XDG_CONFIG_HOME/korvo/preferences.ini" 2>/dev/null | head -n 1)
[ -n "$site" ] || site=north-basin
token=$(<"$devdir/dev-stepup-token")
answer=$(curl --silent --show-error --cacert "$devdir/ca.pem" -H "X-Dev-Token: $token" \
    -H "Content-Type: application/json" -X POST --data "{\"site\":\"$site\"}" https://localhost:8443/dev/alerts/raise)
alert=$(printf '%s' "$answer" | python3 -c 'import json,sys; print(int(json.load(sys.stdin)["alertId"]))') \
    || fail "the dev backend raised no alert: $answer"
step "alert #$alert raised at $site, $(( ($(now) - back) / 1000 )) s after the network came back"
toast=""
deadline=$(( $(now) + 20000 ))
until [ -n "$toast" ]; do
    toast=$(open_notifications "Chlorine residual")
    [ -n "$toast" ] && break
    [ "$(now)" -lt "$deadline" ] || { notification_state >"$shots/notifications-state.log" 2>&1; shot 3-no-notification; fail "no notification of alert #$alert: the alert socket did not come back"; }
    sleep 0.2
done
notification_state >"$shots/notifications-state.log" 2>&1 || true
sleep 3
shot 3-alert-arrived
step "alert #$alert arrived without touching the window (notification $toast)"
