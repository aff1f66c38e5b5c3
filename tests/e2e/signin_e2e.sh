#!/usr/bin/env bash
# End-to-end sign-in on a virtual display, against the dev backend: the
# dev configuration of the program (bin-dev/) and korvo-devserver.
#
#   signin_e2e.sh <build-dir> [screenshot-dir]
#
# In a throwaway HOME and XDG folders, a private D-Bus session with an unlocked
# keyring and a virtual X display: makes the dev certificates and the demo
# account, starts korvo-devserver and korvo, signs in with the demo account by
# typing, checks that the shell shows, starts the app again and checks that the
# shell shows without typing (sign-in restored from the keyring) and the
# settings open, starts it once more at a demo dashboard, then checks
# that no token and no password was written anywhere under those folders or
# into the app's and the backend's logs.
# Screenshots and logs go to the screenshot folder (default:
# <build-dir>/e2e/signin). The password and tokens are never printed.
set -euo pipefail

# --- Outer stage: set up, run the inner stage, print the verdict. ------------
if [ "${1:-}" != --inside ]; then
    if [ $# -lt 1 ] || [ $# -gt 2 ]; then
        echo "usage: $0 <build-dir> [screenshot-dir]" >&2
        exit 2
    fi
    build=$(cd "$1" && pwd)
    shots=${2:-$build/e2e/signin}
    here=$(cd "$(dirname "$0")" && pwd)
    script="$here/$(basename "$0")"
    root=$(cd "$here/../.." && pwd)

    missing=()
    for tool in xvfb-run xdotool import dbus-run-session gnome-keyring-daemon timeout openssl; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for program in "$build/bin-dev/korvo" "$build/bin/korvo-devserver" "$build/bin-dev/data/app.so"; do
        [ -e "$program" ] || missing+=("$program")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "e2e: FAIL signin: missing ${missing[*]}"
        echo "e2e: 0 passed, 1 failed"
        exit 1
    fi

    mkdir -p "$shots"
    rm -f "$shots"/*.png "$shots"/*.log "$shots"/scanned-files.txt
    shots=$(cd "$shots" && pwd)

    # The whole run is bounded: on time-out, or when this script is stopped,
    # every process of the run's process group gets TERM (KILL 10 s later), so
    # the inner stage's trap cleans up.
    # Temporary files of the run (with-keyring.sh's folders, xvfb-run's) go to
    # a folder removed here, also when a signal cut their own clean-up short.
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvo-e2e.XXXXXX")
    TMPDIR="$work" KORVO_E2E_OUTER_HOME="${HOME:-/nonexistent}" timeout --kill-after=10 240 \
        "$root/testing/with-keyring.sh" \
        xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" \
        "$script" --inside "$root" "$build" "$shots" &
    runner=$!
    trap 'kill -TERM "$runner" 2>/dev/null || true' TERM INT HUP
    set +e
    wait "$runner"
    status=$?
    # A signal ends the first wait early; the run's own end comes after.
    if kill -0 "$runner" 2>/dev/null; then
        wait "$runner"
        status=$?
    fi
    # timeout leads its own process group: wait up to 15 s for all of it.
    for _ in $(seq 150); do
        kill -0 -- "-$runner" 2>/dev/null || break
        sleep 0.1
    done
    set -e
    trap - TERM INT HUP
    rm -rf "$work"
    [ $status -eq 124 ] && echo "e2e: the run took longer than 240 s"
    echo "e2e: screenshots and logs in $shots"
    if [ $status -eq 0 ]; then
        echo "e2e: PASS signin"
        echo "e2e: 1 passed, 0 failed"
        exit 0
    fi
    echo "e2e: FAIL signin (exit $status)"
    echo "e2e: 0 passed, 1 failed"
    exit 1
fi

# --- Inner stage: inside with-keyring.sh (fresh HOME and XDG folders, D-Bus
# session, unlocked keyring) and xvfb-run (DISPLAY). --------------------------
root=$2
build=$3
shots=$4

fail() {
    echo "e2e: FAIL: $*"
    exit 1
}
step() { echo "e2e: ok - $*"; }

# Never touch the real user's folders.
[ -n "${KORVO_E2E_OUTER_HOME:-}" ] && [ "$HOME" != "$KORVO_E2E_OUTER_HOME" ] \
    || fail "HOME is not a throwaway folder"
for v in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME; do
    [ -n "${!v:-}" ] && [ -d "${!v}" ] || fail "$v is not set to a folder"
done
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no D-Bus session"
[ -n "${TMPDIR:-}" ] && [ -d "$TMPDIR" ] || fail "TMPDIR is not set to a folder"
unset KORVO_E2E_OUTER_HOME WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# The router's location log (off by default) tells which screen shows.
export QT_LOGGING_RULES="korvo.router.debug=true"

devdir="$XDG_DATA_HOME/korvo-dev"
account="$devdir/demo-account"
server=""
app=""
password=""

# Stops one process started here: TERM, up to 5 s, then KILL.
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

# A log as it may be shown: without the password, tokens or refresh tokens.
redacted() {
    local sed_args=(-E -e 's/eyJ[A-Za-z0-9_-]*(\.[A-Za-z0-9_-]*)*/<jwt>/g' -e 's/fake-refresh\.[A-Za-z0-9_.-]*/<refresh>/g')
    # The password is letters and digits only (devcerts.sh): safe in a pattern.
    [ -n "$password" ] && sed_args+=(-e "s/$password/<password>/g")
    sed "${sed_args[@]}" "$1"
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
            redacted "$log" | tail -n 25
        done
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

now() { date +%s%N | cut -b1-13; } # milliseconds

# Waits up to $2 seconds until file $1 has a line matching the extended
# regular expression $3; fails early when process $4 ends.
wait_for_line() {
    local file=$1 seconds=$2 pattern=$3 pid=${4:-}
    local deadline=$(( $(now) + seconds * 1000 ))
    until grep -Eq -- "$pattern" "$file" 2>/dev/null; do
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "e2e: process $pid ended while waiting for: $pattern"
            return 1
        fi
        [ "$(now)" -lt "$deadline" ] || { echo "e2e: no \"$pattern\" in $(basename "$file") within ${seconds} s"; return 1; }
        sleep 0.1
    done
}

# xdotool and import, each bounded.
xdo() { timeout 10 xdotool "$@"; }
shot() {
    timeout 20 import -window root "$shots/$1.png" || fail "screenshot $1 failed"
}

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The app's top-level window, waited for up to 20 s.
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

# Types text read from stdin into the focused window, so it is never on a
# command line. xdotool's script mode reads the commands from stdin.
type_stdin() {
    local text
    IFS= read -r text
    printf 'type --delay 30 %s\n' "$text" | xdo -
}

start_app() {
    local log="$shots/$1.log"
    "$build/bin-dev/korvo" >"$log" 2>&1 &
    app=$!
}

# The last location the router logged in this log.
last_location() { grep -E 'router: at ' "$1" | tail -n 1; }

# --- 1. Dev certificates and the demo account, in the throwaway data folder.
"$root/scripts/devcerts.sh" >"$shots/devcerts.log" 2>&1 || fail "scripts/devcerts.sh failed"
[ -s "$devdir/ca.pem" ] && [ -s "$devdir/localhost.pem" ] || fail "devcerts.sh made no certificates in $devdir"
email=$(sed -n 's/^email=//p' "$account")
password=$(sed -n 's/^password=//p' "$account")
[ -n "$email" ] && [ -n "$password" ] || fail "no demo account in $account"
[[ $password =~ ^[A-Za-z0-9]+$ ]] || fail "the demo password has characters this test cannot type"
step "dev certificates and demo account made in the throwaway data folder"

# --- 2. The dev backend.
for port in 8443 8444 8445; do
    port_open "$port" && fail "port $port on 127.0.0.1 is in use (another korvo-devserver?)"
done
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
step "korvo-devserver answers on 8443, 8444 and 8445"

# The keyring's Secret Service must be on the bus before the app asks for it.
deadline=$(( $(now) + 10000 ))
until timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
    [ "$(now)" -lt "$deadline" ] || fail "no Secret Service on the session bus"
    sleep 0.1
done

# --- 3. First start: the login screen, then sign in by typing.
start_app app-first
wait_for_line "$shots/app-first.log" 30 'router: at /login \(full window\)' "$app" || fail "the login screen did not show"
window=$(app_window) || fail "the app's window did not show"
xdo windowfocus --sync "$window" || fail "the app's window did not take the focus"
sleep 1 # the screen's entry animation
shot 1-login
step "login screen shows"

# The e-mail field has the keyboard focus when the screen opens.
printf '%s\n' "$email" | type_stdin
xdo key Return
sleep 1 # the password field shows and takes the focus
shot 2-password-step
printf '%s\n' "$password" | type_stdin
shot 3-password-typed
xdo key Return
wait_for_line "$shots/app-first.log" 30 'router: at / \(shell\)' "$app" || {
    shot 4-no-shell
    fail "the shell did not show after signing in"
}
sleep 2 # the shell settles; a sign-out right after would show here
shot 4-shell-after-signin
last_location "$shots/app-first.log" | grep -q '(shell)' || fail "the app left the shell after signing in: $(last_location "$shots/app-first.log")"
step "signed in by typing: the shell shows"

# --- 4. Second start: the sign-in comes back from the keyring.
stop "$app"
app=""
start_app app-second
wait_for_line "$shots/app-second.log" 30 'router: at / \(shell\)' "$app" || {
    shot 5-no-shell-after-restart
    fail "the shell did not show after the restart (sign-in not restored)"
}
sleep 2
shot 5-shell-after-restart
grep -q 'router: at /login' "$shots/app-second.log" && fail "the login screen showed after the restart"
last_location "$shots/app-second.log" | grep -q '(shell)' || fail "the app left the shell after the restart: $(last_location "$shots/app-second.log")"
step "restarted: the shell shows without typing"

# The settings, from the sidebar's last destination.
window=$(app_window) || fail "the app's window did not show after the restart"
xdo mousemove --window "$window" 80 298 click 1
wait_for_line "$shots/app-second.log" 15 'router: at /settings' "$app" || {
    shot 6-no-settings
    fail "the settings did not show"
}
sleep 1
shot 6-settings
step "the settings show"
stop "$app"
app=""

# --- 5. A dashboard of the demo site, opened at start (dev build only).
export KORVO_DEV_OPEN=/dashboards/d/plant-overview
start_app app-third
unset KORVO_DEV_OPEN
# The router logs a location's first segment only.
wait_for_line "$shots/app-third.log" 30 'router: at /dashboards \(shell\)' "$app" || {
    shot 7-no-dashboard
    fail "the dashboard viewer did not show"
}
sleep 4 # the panels' data comes in
shot 7-dashboard
last_location "$shots/app-third.log" | grep -q '/dashboards (shell)' || fail "the app left the dashboard: $(last_location "$shots/app-third.log")"
step "the dashboard viewer shows the demo site's plant overview"
stop "$app"
app=""
stop "$server"
server=""

# --- 6. No token or password at rest outside the keyring, nor in the logs.
# A JWT is header.payload.signature, the first two base64url JSON objects that
# start "eyJ" ('{"'); matching both parts keeps random bytes (keys, the
# encrypted keyring, caches) from matching by chance.
jwt='eyJ[A-Za-z0-9_-]+\.eyJ'
# The refresh tokens of the fake identity provider (testing/idp).
refresh='fake-refresh.'
leaks=0
# Names each of the files "$@" that holds a JWT, a refresh token or the
# password (given to grep through a file, never on a command line).
scan() {
    local f
    while IFS= read -r f; do echo "e2e: a JWT (ID or access token) in $f"; leaks=1; done \
        < <(grep -lE -- "$jwt" "$@" || true)
    while IFS= read -r f; do echo "e2e: a refresh token in $f"; leaks=1; done \
        < <(grep -lF -- "$refresh" "$@" || true)
    while IFS= read -r f; do echo "e2e: the demo password in $f"; leaks=1; done \
        < <(grep -lF -f <(printf '%s\n' "$password") -- "$@" || true)
}
# TMPDIR holds the run's temporary files (and, as with-keyring.sh makes its
# folders there, the others too).
mapfile -d '' files < <(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" \
    ${XDG_STATE_HOME:+"$XDG_STATE_HOME"} ${XDG_RUNTIME_DIR:+"$XDG_RUNTIME_DIR"} "$TMPDIR" -type f -print0 | sort -zu)
at_rest=()
for f in "${files[@]}"; do
    [ "$f" = "$account" ] || at_rest+=("$f") # the demo account's own file may hold the password
done
[ ${#at_rest[@]} -gt 0 ] || fail "no files under the throwaway folders (the run wrote nothing?)"
printf '%s\n' "${at_rest[@]}" >"$shots/scanned-files.txt"
scan "${at_rest[@]}"
scan "$shots"/app-first.log "$shots"/app-second.log "$shots"/app-third.log "$shots"/devserver.log "$shots"/devcerts.log
[ $leaks -eq 0 ] || fail "a token or the password was written outside the keyring or into a log"
step "no JWT, refresh token or password in ${#at_rest[@]} files under HOME, the XDG folders and TMPDIR, nor in the logs"
