#!/usr/bin/env bash
# The README's test command: install, build, start a private database server, run every test,
# stop what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}

"$root/scripts/install.sh"
"$root/scripts/build.sh"

started=0
if ! "$root/scripts/dbserver.sh" status >/dev/null 2>&1; then
  "$root/scripts/dbserver.sh" start
  started=1
fi
stop_server() {
  if [ "$started" -eq 1 ]; then "$root/scripts/dbserver.sh" stop; fi
}
trap stop_server EXIT

ctest --test-dir "$build" --output-on-failure --label-exclude benchmark -j "$(nproc)"
