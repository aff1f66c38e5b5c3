#!/usr/bin/env bash
# The push walk on a virtual display, against the dev backend:
#
#   scripts/push-walk.sh <build-dir> [screenshot-dir]
#
# Needs bin-dev/korvo (with bin-dev/data/app.so), bin/korvo-devserver and
# bin/korvo-fake-notifications built in <build-dir> (targets korvo, app_dev,
# korvo-devserver, korvo-fake-notifications). In throwaway HOME and XDG
# folders, a private D-Bus session (unlocked keyring) with the fake
# notification service on it and a virtual X display: starts korvo-devserver
# and korvo, signs in with the demo account by typing, waits until the dev
# backend has this device's registration, raises a critical alert at the site
# that is not the active one, waits for the backend's push and the toast on the
# bus, clicks the toast and checks that the app opens the alert list at that
# site. Screenshots and logs go to the screenshot folder (default:
# <build-dir>/walks/push). Uses the dev backend's fixed ports: run alone.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    if [ $# -lt 1 ] || [ $# -gt 2 ]; then
        echo "usage: $0 <build-dir> [screenshot-dir]" >&2
        exit 2
    fi
    build=$(cd "$1" && pwd)
    shots=${2:-$build/walks/push}
    here=$(cd "$(dirname "$0")" && pwd)
    root=$(cd "$here/.." && pwd)
    fake="$build/bin/korvo-fake-notifications"
    missing=()
    for tool in xvfb-run xdotool import dbus-run-session dbus-send gnome-keyring-daemon timeout curl python3; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for program in "$build/bin-dev/korvo" "$build/bin/korvo-devserver" "$build/bin-dev/data/app.so" "$fake"; do
        [ -e "$program" ] || missing+=("$program")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "push-walk: FAIL: missing ${missing[*]}"
        exit 1
    fi
    mkdir -p "$shots"
    rm -f "$shots"/*.png "$shots"/*.log
    shots=$(cd "$shots" && pwd)
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvo-push-walk.XXXXXX")
    set +e
    TMPDIR="$work" KORVO_WALK_OUTER_HOME="${HOME:-/nonexistent}" timeout --kill-after=10 240 \
        "$root/testing/with-keyring.sh" \
        xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" \
        "$here/$(basename "$0")" --inside "$root" "$build" "$shots" "$fake"
    status=$?
    set -e
    rm -rf "$work"
    echo "push-walk: screenshots and logs in $shots"
    if [ $status -eq 0 ]; then
        echo "push-walk: PASS"
        exit 0
    fi
    echo "push-walk: FAIL (exit $status)"
    exit 1
fi

# --- Inside: throwaway folders, private D-Bus session, virtual display. ------
root=$2
build=$3
shots=$4
fake=$5

walk=push-walk
. "$root/scripts/walklib.sh"
walk_check_session
# Developer machines often run as root, which the host reports as raised
# rights (no push); this walk is about push, not about that refusal.
export KORVO_ELEVATED=0

# 1. Certificates and the demo account; the fake notification service.
walk_dev_accounts
walk_start_notifications "$fake"

# 2. The dev backend.
walk_start_devserver
deadline=$(( $(now) + 10000 ))
until timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
    [ "$(now)" -lt "$deadline" ] || fail "no Secret Service on the session bus"
    sleep 0.1
done

# 3. Sign in by typing; the device registers with the backend.
walk_start_app_at_login app
walk_sign_in app
wait_for_line "$shots/devserver.log" 30 "device [0-9a-f]{8}… registered for $email" "$server" \
    || { shot 1-not-registered; fail "the dev backend got no registration of this device"; }
sleep 2
shot 1-signed-in-and-registered
step "signed in; the backend has this device: $(grep -E 'registered for' "$shots/devserver.log" | tail -n 1)"

# 4. A new critical alert at the site that is not the active one.
site=south-works
token=$(<"$devdir/dev-stepup-token")
answer=$(curl --silent --show-error --cacert "$devdir/ca.pem" -H "X-Dev-Token: $token" \
    -H "Content-Type: application/json" -X POST --data "{\"site\":\"$site\"}" https://localhost:8443/dev/alerts/raise)
alert=$(printf '%s' "$answer" | python3 -c 'import json,sys; print(int(json.load(sys.stdin)["alertId"]))') \
    || fail "the dev backend raised no alert: $answer"
wait_for_line "$shots/devserver.log" 15 "push for alert #$alert to device [0-9a-f]{8}…: 200" "$server" \
    || fail "the backend's push for alert #$alert did not reach this device's channel"
toast=""
deadline=$(( $(now) + 10000 ))
while [ -z "$toast" ]; do
    toast=$(notification_state | python3 -c '
import json, sys
text = sys.stdin.read().strip()
state = json.loads(text[text.index("{"):])
for n in state.get("open", []):
    if n.get("summary") == "Chlorine residual low":
        print(n["id"])
        break
' 2>/dev/null || true)
    [ -n "$toast" ] && break
    [ "$(now)" -lt "$deadline" ] || fail "no toast for alert #$alert on the bus"
    sleep 0.2
done
notification_state >"$shots/notifications-state.log" 2>&1 || true
shot 2-toast-on-the-bus
step "alert #$alert at $site pushed; the toast is open (notification $toast)"

# 5. A person clicks the toast: the alert list opens at that site.
timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/korvo/testing/FakeNotifications org.korvo.testing.FakeNotifications.Click "uint32:$toast" >/dev/null \
    || fail "the click on notification $toast was refused"
wait_for_line "$shots/app.log" 15 'router: at /alerts' "$app" || { shot 3-no-alerts; fail "the click did not open the alert list"; }
sleep 3
shot 3-alert-list-after-click
step "the click opened the alert list"
prefs="$XDG_CONFIG_HOME/korvo/preferences.ini"
grep -q "active_site_slug=$site" "$prefs" 2>/dev/null || fail "the click did not make $site the active site"
step "the click made $site the active site"
