#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked, throwaway
# gnome-keyring, so secret-storage tests never reach the user's own keyring.
# HOME and the XDG folders point at a fresh temporary folder, removed after.
# The command's exit code is passed through.
set -eu

if [ "${KORVO_WITH_KEYRING_INSIDE:-}" = 1 ]; then
    unset KORVO_WITH_KEYRING_INSIDE
    # Throwaway keyring: a random password that nobody needs to know.
    password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    unset password
    daemon=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk '{print $2}')
    set +e
    "$@"
    status=$?
    set -e
    if [ -n "$daemon" ]; then
        kill "$daemon" 2>/dev/null || true
    fi
    exit "$status"
fi

if [ $# -eq 0 ]; then
    echo "usage: $0 <command> [arguments...]" >&2
    exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvo-keyring.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM HUP
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/state" "$tmp/runtime"
chmod 700 "$tmp/runtime"

export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache"
export XDG_STATE_HOME="$tmp/state"
export XDG_RUNTIME_DIR="$tmp/runtime"
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

set +e
KORVO_WITH_KEYRING_INSIDE=1 dbus-run-session -- "$0" "$@"
status=$?
set -e
exit "$status"
