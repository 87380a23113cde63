# Reading and writing single keys of the settings file (INI, as QSettings writes it).
# Sourced by the other scripts.

settings_file() {
  echo "${DOMUSTERRA_SETTINGS:-$HOME/.config/Velmora/Redezirivu Domusterra.ini}"
}

# ini_get FILE SECTION KEY
ini_get() {
  [ -f "$1" ] || return 0
  awk -v section="[$2]" -v key="$3" '
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

# ini_set FILE SECTION KEY VALUE: replaces or adds the key; the file stays private (0600).
ini_set() {
  local file=$1 section=$2 key=$3 value=$4 tmp
  mkdir -p "$(dirname "$file")"
  [ -f "$file" ] || (umask 077 && : > "$file")
  tmp=$(umask 077 && mktemp "$file.XXXXXX")
  awk -v section="[$section]" -v key="$key" -v value="$value" '
    /^\[/ {
      if (inside && !done) { print key "=" value; done = 1 }
      inside = ($0 == section)
      if (inside) seen = 1
      print; next
    }
    inside && index($0, key "=") == 1 { if (!done) print key "=" value; done = 1; next }
    { print }
    END {
      if (!done) {
        if (!seen) print "[" substr(section, 2, length(section) - 2) "]"
        print key "=" value
      }
    }
  ' "$file" > "$tmp"
  chmod 600 "$tmp"
  mv "$tmp" "$file"
}
