#!/usr/bin/env bash
# The README's benchmark command: install, build, start a private database server, run every
# benchmark one after another and print their figures, stop what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}

"$root/scripts/install.sh"
"$root/scripts/build.sh"
"$root/scripts/with-server.sh" ctest --test-dir "$build" --output-on-failure -L benchmark -V
