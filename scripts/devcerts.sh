#!/usr/bin/env bash
# Makes, once, what the dev backend needs in the per-user folder
# "${XDG_DATA_HOME:-$HOME/.local/share}/korvo-dev": a local CA (trusted only by
# the dev build of the app), a certificate for localhost and 127.0.0.1 signed
# by it, the demo account with a generated password, and the dev publisher
# that signs the dev update host's package. Idempotent: files
# that exist and still hold are kept. Private keys and the password are 0600.
set -euo pipefail

dir="${XDG_DATA_HOME:-$HOME/.local/share}/korvo-dev"
mkdir -p "$(dirname "$dir")"
umask 077
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"

if [ ! -s ca.key ] || [ ! -s ca.pem ] || ! openssl x509 -in ca.pem -noout -checkend 2592000 >/dev/null 2>&1; then
  echo "devcerts: making the dev CA in $dir"
  openssl req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout ca.key.new -out ca.pem.new -days 3650 -subj "/CN=Korvo dev CA $(id -un)" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  mv ca.key.new ca.key
  mv ca.pem.new ca.pem
  rm -f localhost.pem
fi

# A server certificate that the CA no longer verifies, or that expires within
# 30 days, is made again.
if [ ! -s localhost.key ] || [ ! -s localhost.pem ] \
   || ! openssl verify -CAfile ca.pem localhost.pem >/dev/null 2>&1 \
   || ! openssl x509 -in localhost.pem -noout -checkend 2592000 >/dev/null 2>&1; then
  echo "devcerts: making the certificate for localhost and 127.0.0.1"
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out localhost.key.new
  openssl req -new -key localhost.key.new -subj "/CN=localhost" \
    | openssl x509 -req -CA ca.pem -CAkey ca.key -set_serial "0x$(openssl rand -hex 16)" -days 825 \
        -extfile <(printf '%s\n' "subjectAltName=DNS:localhost,IP:127.0.0.1" "basicConstraints=critical,CA:FALSE" \
                     "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth") \
        -out localhost.pem.new 2>/dev/null
  mv localhost.key.new localhost.key
  mv localhost.pem.new localhost.pem
fi

# The dev publisher that signs the dev update host's package and code-push
# patch; the dev build pins its certificate (cmake/KorvoSettings.cmake; the
# host reads a copy beside bin-dev/data/app.so, scripts/run.sh) and checks its
# organisation against "Korvo Dev Publisher".
if [ ! -s publisher.key ] || [ ! -s publisher.pem ] || ! openssl x509 -in publisher.pem -noout -checkend 2592000 >/dev/null 2>&1; then
  echo "devcerts: making the dev publisher's signing key and certificate"
  openssl req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout publisher.key.new -out publisher.pem.new -days 3650 \
    -subj "/O=Korvo Dev Publisher/CN=Korvo dev release signing" \
    -addext "keyUsage=critical,digitalSignature" 2>/dev/null
  mv publisher.key.new publisher.key
  mv publisher.pem.new publisher.pem
fi
chmod 600 ca.key localhost.key publisher.key

# The accounts: the shared demo account, a site manager of one's own (the
# demo account's settings are read-only), an operator and a client admin of the same site, a super admin
# of the dev backend (who may view the app as others) and an operator at south-works without beta access. Each password
# has upper- and lower-case letters and digits, as the identity provider's policy asks.
make_account() { # file e-mail
  if ! grep -q '^email=.' "$1" 2>/dev/null || ! grep -q '^password=.' "$1" 2>/dev/null; then
    echo "devcerts: making the account in $1"
    while :; do
      password=$(openssl rand -base64 48 | tr -dc 'A-Za-z0-9' | head -c 20)
      [[ $password =~ [A-Z] && $password =~ [a-z] && $password =~ [0-9] ]] && break
    done
    printf 'email=%s\npassword=%s\n' "$2" "$password" > "$1.new"
    mv "$1.new" "$1"
  fi
  chmod 600 "$1"
}
make_account demo-account "demo@demo.fernlo.example"
make_account manager-account "ada@north-basin.example"
make_account operator-account "otto@north-basin.example"
make_account admin-account "ingrid@north-basin.example"
make_account superadmin-account "vera@admin.korvo-dev.example"
make_account nobeta-account "bea@south-works.example"
