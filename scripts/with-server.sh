#!/usr/bin/env bash
# Runs the given command with the private database server answering: starts it when none
# answers, and stops it afterwards only if it started it here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=0
if ! "$root/scripts/dbserver.sh" status >/dev/null 2>&1; then
  "$root/scripts/dbserver.sh" start
  started=1
fi
stop_server() {
  if [ "$started" -eq 1 ]; then "$root/scripts/dbserver.sh" stop; fi
}
trap stop_server EXIT
"$@"
