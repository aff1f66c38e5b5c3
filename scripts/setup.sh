#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Korvo needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ ccache mold pkg-config git openssl
  # Qt and libraries
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libqt6sql6-sqlite libsqlite3-dev libssl-dev
  libsimdjson-dev libpcre2-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # QML modules
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-shapes
  qml6-module-qt5compat-graphicaleffects qml6-module-qtcharts
  # fonts, GL, desktop and GUI testing
  fonts-inter fonts-dejavu-core libgl1-mesa-dri python3-fonttools
  xvfb xauth imagemagick xdotool dbus dbus-x11 gnome-keyring libsecret-1-0 libsecret-tools
)

# Fuzzing (-DKORVO_FUZZ=ON, see CONTRIBUTING.md) needs clang and its
# libFuzzer and sanitizer runtimes: `setup.sh --fuzz` adds them.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# Node and npm only fetch the icon font's sources below; any install will do.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
else
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The icon font is built from the pinned lucide-static package (tools/lucide,
# git-ignored node_modules); install it when the pinned version is not there.
LUCIDE_DIR="$(cd "$(dirname "$0")/.." && pwd)/tools/lucide"
lucide_want=$(node -p "require('$LUCIDE_DIR/package-lock.json').packages['node_modules/lucide-static'].version")
lucide_have=$(node -p "require('$LUCIDE_DIR/node_modules/lucide-static/package.json').version" 2>/dev/null || true)
if [ "$lucide_want" != "$lucide_have" ]; then
  echo "setup: installing lucide-static $lucide_want"
  (cd "$LUCIDE_DIR" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

# The identity-provider client library that a test signs in to the fake
# identity provider with (tools/cognito-check, git-ignored node_modules).
CHECK_DIR="$(cd "$(dirname "$0")/.." && pwd)/tools/cognito-check"
check_want=$(node -p "require('$CHECK_DIR/package-lock.json').packages['node_modules/amazon-cognito-identity-js'].version")
check_have=$(node -p "require('$CHECK_DIR/node_modules/amazon-cognito-identity-js/package.json').version" 2>/dev/null || true)
if [ "$check_want" != "$check_have" ]; then
  echo "setup: installing amazon-cognito-identity-js $check_want"
  (cd "$CHECK_DIR" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

# The dev backend's CA, its certificate and the demo account, in the user's
# own folder (not the repository).
"$(dirname "$0")/devcerts.sh"
