#!/usr/bin/env bash
# The README's run command: install, build, start the private database server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install.sh"
"$root/scripts/build.sh"
"$root/scripts/dbserver.sh" start
