# shellcheck shell=bash
# Reading and writing single keys of the settings file the way the programs' settings reader
# (QSettings, INI format) does: [section] lines, spaces around "=", CR LF line endings, ";"
# comments, a UTF-8 byte-order mark at the start; of a key given twice the last counts; the keys
# of no section (or of [General]) are those of the section General. Sourced by the other scripts.

settings_file() {
  echo "${DOMUSTERRA_SETTINGS:-$HOME/.config/Velmora/Redezirivu Domusterra.ini}"
}

# What reading and writing share: a line's text, the section a line opens, the key a line sets.
# A byte-order mark counts only before the first line, as the programs read it; a second one
# is text. (Compared as a string: in a UTF-8 locale gawk counts it as one character, mawk as
# three bytes.)
ini_awk_lines='
BEGIN { bom = "\357\273\277" }
NR == 1 && index($0, bom) == 1 { $0 = substr($0, length(bom) + 1); had_bom = 1 }
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function text(line) { sub(/\r$/, "", line); return trim(line) }
function opens_section(t) { return substr(t, 1, 1) == "[" }
function section_of(t,   name) {
  name = substr(t, 2)
  if (index(name, "]")) name = substr(name, 1, index(name, "]") - 1)
  name = trim(name)
  return name == "General" ? "" : name
}
function key_of(t) {
  if (substr(t, 1, 1) == ";" || !index(t, "=")) return ""
  return trim(substr(t, 1, index(t, "=") - 1))
}
'

# ini_get FILE SECTION KEY: prints the value, nothing when the key is absent. A value the
# programs would not read as this one text, or the key written where the programs do not look
# for it, is named on stderr and the call fails.
ini_get() {
  [ -f "$1" ] || return 0
  local said
  said=$(INI_FILE=$1 awk -v section="$2" -v key="$3" "$ini_awk_lines"'
    # The value of a key line as the programs read it; sets why when they would read another.
    function value_of(raw,   v, out, i, c, n, quoted, closed) {
      v = trim(raw); out = ""; quoted = 0; closed = 0; n = length(v)
      for (i = 1; i <= n; i++) {
        c = substr(v, i, 1)
        if (closed) {
          if (c == ";") break
          if (c != " " && c != "\t") { why = "has text after its closing double quote"; return "" }
          continue
        }
        if (c == "\\") {
          c = substr(v, ++i, 1)
          if (c == "") { why = "ends in a backslash, which carries it on to the next line"; return "" }
          if (c != "\\" && c != "\"") { why = "holds the escape \\" c " (only \\\\ and \\\" are read here)"; return "" }
          out = out c; continue
        }
        if (c == "\"") {
          if (i == 1) { quoted = 1; continue }
          if (quoted) { closed = 1; continue }
          why = "holds a double quote outside double quotes"; return ""
        }
        if (!quoted && c == ";") break
        if (!quoted && c == ",") { why = "holds a comma outside double quotes, which makes it a list"; return "" }
        out = out c
      }
      if (quoted && !closed) { why = "lacks its closing double quote"; return "" }
      if (!quoted) out = trim(out)
      if (out ~ /^@[A-Za-z]+\(/) { why = "is a typed value (@Type(...)), which the programs do not read as text; a leading @ is written @@"; return "" }
      return out ~ /^@@/ ? substr(out, 2) : out
    }
    BEGIN { file = ENVIRON["INI_FILE"]; if (section == "General") section = ""; current = "" }
    { t = text($0) }
    opens_section(t) { current = section_of(t); next }
    current == section && key_of(t) == key { raw = substr(t, index(t, "=") + 1); line = NR; found = 1; next }
    # Where a person may write it, but the programs never read it.
    section != "" && current == "" && (key_of(t) == section "/" key || key_of(t) == section "\\" key) {
      misplaced = 1
      printf "%s, line %d: %s is outside the section [%s], where the programs do not read it; write it as the two lines\n[%s]\n%s=%s\n", \
        file, NR, t, section, section, key, trim(substr(t, index(t, "=") + 1))
      exit 3
    }
    END {
      if (misplaced) exit 3
      if (!found) exit 0
      value = value_of(raw)
      if (why != "") {
        printf "%s, line %d: the value of %s under [%s] %s. Write it the way the programs read it: in double quotes, with \\\" for a double quote and \\\\ for a backslash inside.\n", \
          file, line, key, (section == "" ? "General" : section), why
        exit 3
      }
      print value
    }' "$1")
  case $? in
    0) [ -z "$said" ] || printf '%s\n' "$said" ;;
    3) printf 'settings: %s\n' "$said" >&2; return 1 ;;
    *) return 1 ;;
  esac
}

# ini_set FILE SECTION KEY VALUE: sets the key, written as the programs write it, in place of
# every line that set it before; the file stays private (0600). A section given more than once
# (the settings file may have lines appended) becomes one, where it first opened, holding the
# lines of each part in their order, so that the last of a key given twice still counts.
ini_set() {
  local file=$1 section=$2 key=$3 value=$4 tmp
  # Plain text stays bare; anything else goes in double quotes, its quotes and backslashes
  # escaped. A leading @ is doubled, since @ opens a typed value.
  local backslash='\' quote='"'
  [[ $value != @* ]] || value=@$value
  if ! [[ $value =~ ^[A-Za-z0-9_./:+-]*$ ]]; then
    value=${value//"$backslash"/"$backslash$backslash"}
    value=$quote${value//"$quote"/"$backslash$quote"}$quote
  fi
  mkdir -p "$(dirname "$file")"
  [ -f "$file" ] || (umask 077 && : > "$file")
  tmp=$(umask 077 && mktemp "$file.XXXXXX")
  # Through the environment: awk would read escapes in a -v value.
  INI_VALUE=$value awk -v section="$section" -v key="$key" "$ini_awk_lines"'
    # The lines of the section, less those that set the key, then the key, ahead of any blank
    # lines that close the section.
    function put_section(   i, last) {
      for (i = 1; i <= n; i++) if (ours(i) && text(line[i]) != "") last = i
      for (i = 1; i <= last; i++) if (ours(i)) print line[i]
      print key "=" value
      for (i = last + 1; i <= n; i++) if (ours(i)) print line[i]
      done = 1
    }
    function ours(i) { return part[i] == section && !header[i] && !old[i] && !parted[i] }
    BEGIN {
      value = ENVIRON["INI_VALUE"]
      if (section == "General") section = ""
      # Where the section first opens; General opens ahead of the first line.
      first = section == "" ? -1 : 0
    }
    { t = text($0); line[++n] = $0 }
    opens_section(t) {
      current = section_of(t); header[n] = 1
      if (current == section && !first) first = n
    }
    { part[n] = current; old[n] = !header[n] && key_of(t) == key }
    END {
      # Blank lines that only parted the section from a later part of its own go with it.
      for (i = n; i >= 1; i--) {
        if (header[i]) apart = part[i] == section && i != first
        else if (text(line[i]) != "") apart = 0
        else parted[i] = apart
      }
      if (had_bom) printf "%s", bom
      # The keys of General lead the file, ahead of any section.
      if (section == "") put_section()
      for (i = 1; i <= n; i++) {
        if (part[i] != section) print line[i]
        else if (header[i] && !done) { print line[i]; put_section() }
      }
      if (!done) {
        print "[" section "]"
        print key "=" value
      }
    }
  ' "$file" > "$tmp"
  chmod 600 "$tmp"
  mv "$tmp" "$file"
}
