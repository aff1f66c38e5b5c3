#!/usr/bin/env bash
# The start-up benchmark as a desktop session runs the program: xvfb.sh inside
# a private D-Bus session with an unlocked, throwaway keyring
# (testing/with-keyring.sh). Under xvfb.sh alone there is no session bus, so
# each launch starts one of its own (dbus-launch, for the host's
# notifications and for the device id's keyring check, which also starts
# gnome-keyring on it); here every launch finds the session's bus and keyring.
#   bench/startup/xvfb_session.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
shift || true
exec "$here/../../testing/with-keyring.sh" "$here/xvfb.sh" "$build" "$@"
