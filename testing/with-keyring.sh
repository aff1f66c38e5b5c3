#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked, throwaway
# gnome-keyring, so secret-storage tests never reach the user's own keyring.
# HOME and the XDG folders point at a fresh temporary folder, removed after.
# The command's exit code is passed through.
#
#   testing/with-keyring.sh [--no-login-collection] <command> [arguments...]
#
# --no-login-collection: the Secret Service has no usable login collection
# instead (gnome-keyring started on demand, as on an auto-login wall PC, with
# no login keyring and nobody to create one): it answers, reads find nothing,
# and every write fails with "Object does not exist at path
# /org/freedesktop/secrets/collection/login". The bus and the daemon then run
# without a display, so the keyring's "choose a password" prompt cannot open
# over a virtual display the command starts.
set -eu

if [ "${KORVO_WITH_KEYRING_INSIDE:-}" = 1 ]; then
    unset KORVO_WITH_KEYRING_INSIDE
    if [ "${KORVO_KEYRING_NO_LOGIN:-}" = 1 ]; then
        # No --unlock and no password: no login keyring is made.
        gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
    else
        # Throwaway keyring: a random password that nobody needs to know.
        password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
        printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        unset password
    fi
    unset KORVO_KEYRING_NO_LOGIN
    daemon=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk '{print $2}')
    if [ -n "${KORVO_OUTER_DISPLAY:-}" ]; then
        DISPLAY=$KORVO_OUTER_DISPLAY
        export DISPLAY
    fi
    unset KORVO_OUTER_DISPLAY
    set +e
    "$@"
    status=$?
    set -e
    if [ -n "$daemon" ]; then
        kill "$daemon" 2>/dev/null || true
    fi
    exit "$status"
fi

no_login=0
if [ "${1:-}" = --no-login-collection ]; then
    no_login=1
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--no-login-collection] <command> [arguments...]" >&2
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
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL KORVO_OUTER_DISPLAY
if [ "$no_login" = 1 ]; then
    export KORVO_KEYRING_NO_LOGIN=1
    # The bus (and the prompter it would start) gets no display; the command
    # gets it back.
    if [ -n "${DISPLAY:-}" ]; then
        export KORVO_OUTER_DISPLAY="$DISPLAY"
    fi
    unset DISPLAY
fi

set +e
KORVO_WITH_KEYRING_INSIDE=1 dbus-run-session -- "$0" "$@"
status=$?
set -e
exit "$status"
