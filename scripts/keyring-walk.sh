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
# whose gnome-keyring has no login collection (testing/with-keyring.sh --no-login-collection)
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
        "$root/testing/with-keyring.sh" --no-login-collection \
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

walk=keyring-walk
. "$root/scripts/walklib.sh"
walk_check_session

# 1. Certificates and the demo account; the dev backend on this namespace's
# own loopback.
walk_dev_accounts
walk_start_devserver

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
walk_start_app_at_login app
walk_sign_in app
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
walk_start_app_at_login app-again
sleep 2
shot 4-next-start-asks-again
step "the next start shows the sign-in screen"
