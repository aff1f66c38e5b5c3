# Sourced by the app benches inside Xvfb and the throwaway keyring: starts the
# dev backend of the first build and signs the demo account in once (the
# keyring keeps the session for every later start). Needs `root`, `builds`
# (NAME=BUILD_DIR entries) and `bench` (the bench's name, for messages); sets
# `logs`, `server` and `app`, and the helpers wait_log and window_of.
logs=$(mktemp -d)
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="korvo.router.debug=true"
first=${builds[0]#*=}
"$root/scripts/devcerts.sh" >"$logs/devcerts.log" 2>&1
devdir="$XDG_DATA_HOME/korvo-dev"
email=$(sed -n 's/^email=//p' "$devdir/demo-account")
password=$(sed -n 's/^password=//p' "$devdir/demo-account")

"$first/bin/korvo-devserver" >"$logs/devserver.log" 2>&1 &
server=$!
app=
cleanup() { [ -n "$app" ] && kill -KILL "$app" 2>/dev/null; kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$logs"; }
trap cleanup EXIT
for port in 8443 8444 8445; do
  for _ in $(seq 300); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
done
until timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  sleep 0.1
done

wait_log() { for _ in $(seq 600); do grep -q "$2" "$1" && return 0; sleep 0.1; done; return 1; }
window_of() { for _ in $(seq 100); do w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1); [ -n "$w" ] && { echo "$w"; return; }; sleep 0.1; done; }

"$first/bin-dev/korvo" >"$logs/signin.log" 2>&1 &
app=$!
wait_log "$logs/signin.log" 'router: at /login' || { echo "$bench: the app did not reach the sign-in screen"; exit 1; }
sleep 5
win=$(window_of $app); xdotool windowfocus --sync "$win"
printf 'type --delay 30 %s\n' "$email" | xdotool -; xdotool key Return; sleep 3
printf 'type --delay 30 %s\n' "$password" | xdotool -; xdotool key Return
wait_log "$logs/signin.log" 'router: at / (shell)' || { echo "$bench: sign-in failed"; exit 1; }
sleep 1; kill "$app"; wait "$app" 2>/dev/null; app=
