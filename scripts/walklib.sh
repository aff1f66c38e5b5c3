# Shared steps of the walks on a virtual display (push-walk.sh, offline-walk.sh,
# keyring-walk.sh), sourced inside their throwaway session. The walk sets
# `walk` (its name, for messages), `build` and `shots` first, and the pids it
# starts in `app`, `server` and `notifications`, which the exit trap stops.

fail() {
    echo "$walk: FAIL: $*"
    exit 1
}
step() { echo "$walk: ok - $*"; }

# The walk runs in throwaway folders, on a display and a private bus.
walk_check_session() {
    [ -n "${KORVO_WALK_OUTER_HOME:-}" ] && [ "$HOME" != "$KORVO_WALK_OUTER_HOME" ] || fail "HOME is not a throwaway folder"
    [ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no D-Bus session"
    unset KORVO_WALK_OUTER_HOME WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    export QT_LOGGING_RULES="korvo.router.debug=true${QT_LOGGING_RULES:+;$QT_LOGGING_RULES}"
    devdir="$XDG_DATA_HOME/korvo-dev"
}

app=""
server=""
notifications=""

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
walk_cleanup() {
    local status=$?
    trap - EXIT
    stop "$app"
    stop "$server"
    stop "$notifications"
    if [ $status -ne 0 ]; then
        for log in "$shots"/*.log; do
            [ -f "$log" ] || continue
            echo "--- last lines of $(basename "$log") ---"
            sed -E 's/eyJ[A-Za-z0-9_-]*(\.[A-Za-z0-9_-]*)*/<jwt>/g' "$log" | tail -n 20
        done
    fi
    exit "$status"
}
trap walk_cleanup EXIT
trap 'exit 143' TERM INT HUP

now() { date +%s%N | cut -b1-13; }
wait_for_line() {
    local file=$1 seconds=$2 pattern=$3 pid=${4:-}
    local deadline=$(( $(now) + seconds * 1000 ))
    until grep -Eq -- "$pattern" "$file" 2>/dev/null; do
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "$walk: process $pid ended while waiting for: $pattern"
            return 1
        fi
        [ "$(now)" -lt "$deadline" ] || { echo "$walk: no \"$pattern\" in $(basename "$file") within ${seconds} s"; return 1; }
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

# The dev folder's certificates and accounts; `email` and `password` of the
# demo account.
walk_dev_accounts() {
    "$root/scripts/devcerts.sh" >"$shots/devcerts.log" 2>&1 || fail "scripts/devcerts.sh failed"
    email=$(sed -n 's/^email=//p' "$devdir/demo-account")
    password=$(sed -n 's/^password=//p' "$devdir/demo-account")
    [[ $password =~ ^[A-Za-z0-9]+$ ]] || fail "the demo password has characters this walk cannot type"
}

# Starts korvo-devserver with the given arguments; back once all its ports answer.
walk_start_devserver() {
    for port in 8443 8444 8445; do
        port_open "$port" && fail "port $port on 127.0.0.1 is in use (another korvo-devserver?)"
    done
    "$build/bin/korvo-devserver" "$@" >"$shots/devserver.log" 2>&1 &
    server=$!
    local deadline=$(( $(now) + 20000 ))
    for port in 8443 8444 8445; do
        until port_open "$port"; do
            kill -0 "$server" 2>/dev/null || fail "korvo-devserver stopped"
            [ "$(now)" -lt "$deadline" ] || fail "korvo-devserver does not answer on port $port"
            sleep 0.1
        done
    done
    step "korvo-devserver answers"
}

# Starts the app, its output in $shots/$1.log (appended); waits for the login
# screen and gives its window the focus.
walk_start_app_at_login() {
    "$build/bin-dev/korvo" >>"$shots/$1.log" 2>&1 &
    app=$!
    wait_for_line "$shots/$1.log" 30 'router: at /login \(full window\)' "$app" || fail "the login screen did not show"
    local window
    window=$(app_window) || fail "the app's window did not show"
    xdo windowfocus --sync "$window" || fail "the app's window did not take the focus"
}

# Types the demo account into the login screen; back once the shell shows.
walk_sign_in() {
    local log=$1
    sleep 1
    printf '%s\n' "$email" | type_stdin
    xdo key Return
    sleep 1
    printf '%s\n' "$password" | type_stdin
    xdo key Return
    wait_for_line "$shots/$log.log" 30 'router: at / \(shell\)' "$app" || { shot 1-no-shell; fail "the shell did not show after signing in"; }
}

# The fake notification service's state: {"notifyCalls": [...], "open": [...]}.
notification_state() {
    timeout 5 dbus-send --session --print-reply=literal --dest=org.freedesktop.Notifications \
        /org/korvo/testing/FakeNotifications org.korvo.testing.FakeNotifications.State
}
# Starts the fake notification service ($1: its program).
walk_start_notifications() {
    "$1" >"$shots/notifications.log" 2>&1 &
    notifications=$!
    wait_for_line "$shots/notifications.log" 10 '^bus=' "$notifications" || fail "the fake notification service did not start"
    step "the fake notification service owns org.freedesktop.Notifications"
}
