#!/usr/bin/env bash
# The README's run command: install, build, start the private database server, record a new
# installation in the registry store (once), then start Domusterra from build/bin. Its first
# start hands over to Schemator, which builds the database and starts Domusterra again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}
"$root/scripts/install.sh"
"$root/scripts/build.sh"
"$root/scripts/dbserver.sh" start
"$root/scripts/firstrun.sh" "$build/bin"
exec "$build/bin/Domusterra"
