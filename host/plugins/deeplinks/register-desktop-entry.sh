#!/usr/bin/env bash
# Installs korvo's desktop entry into the user's applications folder and makes
# it the handler of "korvo:" links. Usage: register-desktop-entry.sh <korvo.desktop>
set -euo pipefail
entry=${1:?usage: register-desktop-entry.sh <korvo.desktop>}
if ! command -v xdg-mime >/dev/null; then
  echo "register-desktop-entry: xdg-mime not found; korvo: links stay unregistered" >&2
  exit 0
fi
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
install -m 0644 "$entry" "$apps/korvo.desktop"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$apps" || true
fi
xdg-mime default korvo.desktop x-scheme-handler/korvo ||
  echo "register-desktop-entry: xdg-mime could not register korvo: links" >&2
