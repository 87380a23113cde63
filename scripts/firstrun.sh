#!/usr/bin/env bash
# firstrun.sh PROGRAM_FOLDER: records a new installation for the programs in that folder.
# - The program's key in the registry store with FirstStart 0, so that the first start of
#   Domusterra hands over to Schemator. Written once: a value that is there already (1 after a
#   finished setup) is never reset.
# - The configuration file Domusterra.config.XML naming the private database server
#   (127.0.0.1), when the folder has none yet; an existing file is never touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ini.sh"
folder=${1:?usage: firstrun.sh PROGRAM_FOLDER}

settings=$(settings_file)
root=${DOMUSTERRA_REGISTRY_ROOT:-$(ini_get "$settings" registry root)}
root=${root:-$HOME/.config/Velmora/registry}
# The key SOFTWARE\Velmora\Redezirivu Domusterra is one folder per part of its name; its
# values are an INI file inside, the keys of no group under [General].
values="$root/SOFTWARE/Velmora/Redezirivu Domusterra/.values.ini"
if [ -n "$(ini_get "$values" General FirstStart)" ]; then
  echo "firstrun: FirstStart is recorded already; left alone"
else
  mkdir -p "$(dirname "$values")"
  ini_set "$values" General FirstStart 0
  echo "firstrun: FirstStart 0 written to $values"
fi

# The programs' own template, with the server's address filled in.
config="$folder/Domusterra.config.XML"
if [ -e "$config" ]; then
  echo "firstrun: $config exists; left alone"
else
  printf '%s\n%s\n%s\n%s\n%s\n%s' '<?xml version="1.0"?>' '<root>' \
    '  <Username attr1="" attr2="false"/>' '  <Password attr1="" attr2="false"/>' \
    '  <ServerHost attr1="127.0.0.1" attr2=""/>' '</root>' > "$config"
  echo "firstrun: $config written for the server at 127.0.0.1"
fi
