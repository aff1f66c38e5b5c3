#!/usr/bin/env bash
# Installs what is missing, builds the dev configuration (bin-dev/: the
# program with the dev backend's settings), starts the dev backend and opens
# the app; the backend stops when the app exits.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Also makes, once, the dev backend's certificates and the demo account.
./scripts/setup.sh
devdir="${XDG_DATA_HOME:-$HOME/.local/share}/korvo-dev"

build="$root/build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target korvo app_dev korvo-devserver
# The dev program checks code-push patches against the dev publisher. Patches
# staged by an earlier run with KORVO_OFFER_PATCH are dropped unless one is
# offered now, so that a fresh build runs its own module.
cp "$devdir/publisher.pem" "$build/bin-dev/data/publisher.pem"
if [ -z "${KORVO_OFFER_PATCH:-}" ]; then
  tag=$(sha256sum "$devdir/publisher.pem" | cut -c1-16)
  rm -rf "${XDG_DATA_HOME:-$HOME/.local/share}"/korvo/codepush/*/"$tag"
fi
command -v xdg-mime >/dev/null && host/plugins/deeplinks/register-desktop-entry.sh "$build/bin-dev/korvo.desktop" || true

for port in 8443 8444 8445; do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run: port $port on 127.0.0.1 is in use (another korvo-devserver?)" >&2
    exit 1
  fi
done
# KORVO_OFFER_PATCH=<n>: the dev backend offers the dev module as patch <n>.
"$build/bin/korvo-devserver" ${KORVO_OFFER_PATCH:+--offer-patch "$KORVO_OFFER_PATCH"} &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

# Wait until the backend's ports answer: the backend, the error collector and
# the identity provider; give up after 20 s.
deadline=$(( $(date +%s) + 20 ))
for port in 8443 8444 8445; do
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "run: the dev backend stopped" >&2
      exit 1
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "run: the dev backend does not answer on port $port" >&2
      exit 1
    fi
    sleep 0.1
  done
done

echo "Demo account: $(sed -n 's/^email=//p' "$devdir/demo-account") / $(sed -n 's/^password=//p' "$devdir/demo-account")"
echo "Your own account (a manager at north-basin): $(sed -n 's/^email=//p' "$devdir/manager-account") / $(sed -n 's/^password=//p' "$devdir/manager-account")"
echo "An operator at north-basin: $(sed -n 's/^email=//p' "$devdir/operator-account") / $(sed -n 's/^password=//p' "$devdir/operator-account")"
echo "A client admin at north-basin: $(sed -n 's/^email=//p' "$devdir/admin-account") / $(sed -n 's/^password=//p' "$devdir/admin-account")"
echo "A super admin, who can view the app as others (Settings › Admin tools): $(sed -n 's/^email=//p' "$devdir/superadmin-account") / $(sed -n 's/^password=//p' "$devdir/superadmin-account")"
echo "An operator at south-works without beta access (a super admin can turn it on): $(sed -n 's/^email=//p' "$devdir/nobeta-account") / $(sed -n 's/^password=//p' "$devdir/nobeta-account")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the app on a virtual one (xvfb-run)"
  xvfb-run -a "$build/bin-dev/korvo" "$@"
else
  "$build/bin-dev/korvo" "$@"
fi
