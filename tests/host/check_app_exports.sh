#!/bin/sh
# The application module exports its entry point and nothing else.
# Usage: check_app_exports.sh <path to app.so>
set -eu
module="$1"
[ -f "$module" ] || { echo "no module at $module" >&2; exit 1; }
# Version nodes show as absolute symbols (type A); they are not code.
symbols=$(nm -D --defined-only "$module" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort -u)
if [ "$symbols" != "korvo_app_main" ]; then
  echo "$module must export korvo_app_main alone; it exports:" >&2
  echo "$symbols" >&2
  exit 1
fi
echo "$module exports only korvo_app_main"
