#!/usr/bin/env bash
# Answers step-up challenges on the running dev backend as the user's other
# device would, or raises a command that waits for approval:
#   scripts/dev-stepup.sh approve <challenge id>
#   scripts/dev-stepup.sh deny <challenge id>
#   scripts/dev-stepup.sh request [e-mail]   (default: the demo account)
# Talks to https://localhost:8443 with the dev CA and the token that the dev
# backend writes at start.
set -euo pipefail

dir="${XDG_DATA_HOME:-$HOME/.local/share}/korvo-dev"
usage() { echo "usage: $0 approve|deny <challenge id> | request [e-mail]" >&2; exit 2; }
[ -r "$dir/dev-stepup-token" ] || { echo "dev-stepup: $dir/dev-stepup-token is missing; is korvo-devserver running?" >&2; exit 1; }
token=$(<"$dir/dev-stepup-token")

post() {
  curl --silent --show-error --cacert "$dir/ca.pem" -H "X-Dev-Token: $token" -H "Content-Type: application/json" \
       -X POST --data "$2" "https://localhost:8443$1"
  echo
}

case "${1:-}" in
  approve|deny)
    [ $# -eq 2 ] || usage
    [[ $2 =~ ^[A-Za-z0-9_-]+$ ]] || { echo "dev-stepup: not a challenge id: $2" >&2; exit 2; }
    post "/dev/stepup/$2/$1" "{}"
    ;;
  request)
    [ $# -le 2 ] || usage
    if [ $# -eq 2 ]; then
      post "/dev/stepup/command-request" "$(printf '{"email":"%s"}' "${2//[\"\\]/}")"
    else
      post "/dev/stepup/command-request" "{}"
    fi
    ;;
  *) usage ;;
esac
