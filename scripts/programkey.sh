#!/usr/bin/env bash
# Records a new installation in the registry store: the program's key with FirstStart 0, so
# that the first start of Domusterra hands over to Schemator. Written once: a value that is
# there already (1 after a finished setup) is never reset.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ini.sh"

settings=$(settings_file)
root=${DOMUSTERRA_REGISTRY_ROOT:-$(ini_get "$settings" registry root)}
root=${root:-$HOME/.config/Velmora/registry}
# The key SOFTWARE\Velmora\Redezirivu Domusterra is one folder per part of its name; its
# values are an INI file inside, the keys of no group under [General].
values="$root/SOFTWARE/Velmora/Redezirivu Domusterra/.values.ini"

if [ -n "$(ini_get "$values" General FirstStart)" ]; then
  echo "programkey: FirstStart is recorded already; left alone"
  exit 0
fi
mkdir -p "$(dirname "$values")"
ini_set "$values" General FirstStart 0
echo "programkey: FirstStart 0 written to $values"
