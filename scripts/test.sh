#!/usr/bin/env bash
# The README's test command: install, build, start a private database server, run every test,
# stop what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}

"$root/scripts/install.sh"
"$root/scripts/build.sh"
"$root/scripts/with-server.sh" ctest --test-dir "$build" --output-on-failure --label-exclude benchmark -j "$(nproc)"
