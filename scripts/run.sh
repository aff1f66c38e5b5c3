#!/usr/bin/env bash
# Installs what is missing, builds the dev configuration, starts the dev
# backend and opens the app; the backend stops when the app exits.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/setup.sh

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build-dev"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_DEV_BUILD=ON >/dev/null
cmake --build "$build" --target korvo app korvo-devserver
command -v xdg-mime >/dev/null && host/plugins/deeplinks/register-desktop-entry.sh "$build/bin/korvo.desktop" || true

"$build/bin/korvo-devserver" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the app on a virtual one (xvfb-run)"
  xvfb-run -a "$build/bin/korvo" "$@"
else
  "$build/bin/korvo" "$@"
fi
