#!/usr/bin/env bash
# The README's run command: install, start the private database server (first, so that a server
# that cannot start is told at once), build both programs and their shipped files, record a new
# installation in the registry store (once), then start Domusterra from build/bin. Its first
# start hands over to Schemator, which builds the database and starts Domusterra again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}
"$root/scripts/install.sh"
"$root/scripts/dbserver.sh" start
"$root/scripts/build.sh" programs
"$root/scripts/firstrun.sh" "$build/bin"
exec "$build/bin/Domusterra"
