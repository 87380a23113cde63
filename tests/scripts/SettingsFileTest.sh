#!/usr/bin/env bash
# scripts/ini.sh reads the settings file as the programs' settings reader does, and names what
# the programs would not read as written; what it writes reads back the same.
set -uo pipefail
. "$(dirname "$0")/../../scripts/ini.sh"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
file="$folder/Redezirivu Domusterra.ini"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each case: the file (printf format) | section key | the value read, or !words of the refusal.
cases=(
  '[database]\nport=13350\n|database port|13350'
  '[database]\nport = 13352\n|database port|13352'
  '[database]\r\nport=13353\r\n|database port|13353'
  '  [ database ]  \n\t port\t=\t13354 \n|database port|13354'
  '[database]\nport=1\n[mail]\nport=25\n[database]\nport=13355\n|database port|13355'
  '[database]\nport=13356 ; the second server\n|database port|13356'
  '[database]\n;port=1\n|database port|'
  '[Database]\nport=1\n|database port|'
  '|database port|'
  'database/port=13351\n|database port|!line 1: database/port=13351 is outside the section [database]'
  '[General]\r\ndatabase\\port=13351\r\n|database port|!line 2: database\port=13351 is outside the section [database]'
  '[database]\npassword="it'\''s \\\\ a \\"secret\\", really; yes"\n|database password|it'\''s \ a "secret", really; yes'
  '[database]\npassword=" two spaces  "\n|database password| two spaces  '
  '[database]\npassword=@@home\n|database password|@home'
  '[database]\npassword=a,b\n|database password|!holds a comma outside double quotes'
  '[database]\npassword=say "hi"\n|database password|!holds a double quote outside double quotes'
  '[database]\npassword="open\n|database password|!lacks its closing double quote'
  '[database]\npassword="a" b\n|database password|!has text after its closing double quote'
  '[database]\npassword=tab\\there\n|database password|!holds the escape \t'
  '[database]\npassword=carried\\\n|database password|!ends in a backslash'
  '[database]\npassword=@String(x)\n|database password|!is a typed value'
  'FirstStart=0\n|General FirstStart|0'
  '[General]\nFirstStart=1\n[other]\nFirstStart=2\n|General FirstStart|1'
  '\xef\xbb\xbf[database]\r\nport=13357\r\n|database port|13357'
  '\xef\xbb\xbfFirstStart=0\n|General FirstStart|0'
  '\xef\xbb\xbf\xef\xbb\xbf[database]\nport=13358\n|database port|'
  '\n\xef\xbb\xbf[database]\nport=13359\n|database port|'
)

# Each case: the file before the service account is written (printf format) | the port read
# before and after. The lines the taken-port advice appends open [database] once more.
written_shapes=(
  '\xef\xbb\xbf[database]\r\nport = 13360\r\n|13360'
  '[database]\nport=13306\n\n[database]\nport=13361\n|13361'
  '\xef\xbb\xbf[database]\nport=13306\n\n[database]\nport=13362\n|13362'
  '[database]\nuser=old\n[mail]\nport=25\n\n[database]\nport=13363\n|13363'
  '\n[database]\nport=13364\n|13364'
)

check_reading() {
  local case shape where expected section key said code
  for case in "${cases[@]}"; do
    IFS='|' read -r shape where expected <<<"$case"
    # shellcheck disable=SC2059
    printf -- "$shape" >"$file"
    read -r section key <<<"$where"
    said=$(ini_get "$file" "$section" "$key" 2>&1)
    code=$?
    if [[ $expected == !* ]]; then
      if [ "$code" -eq 0 ]; then
        fail "$shape: read as \"$said\", not refused"
      elif ! grep -qF -- "${expected#!}" <<<"$said"; then
        fail "$shape: refused without \"${expected#!}\": $said"
      fi
    elif [ "$code" -ne 0 ] || [ "$said" != "$expected" ]; then
      fail "$shape: read as \"$said\" (exit $code), not \"$expected\""
    fi
  done
}

# What ini_set writes reads back the same, in place of the lines that set the key before.
check_values_written() {
  local value said
  for value in plain 'it'\''s \ a "secret", really; yes' ' spaced ' '@home' '\' ''; do
    printf '[database]\r\nport = 1\r\npassword=old\r\n\r\n[mail]\r\npassword=other\r\n' >"$file"
    ini_set "$file" database password "$value"
    said=$(ini_get "$file" database password 2>&1)
    [ "$said" = "$value" ] || fail "\"$value\" written, \"$said\" read back"
    [ "$(grep -c '^password=' "$file")" -eq 2 ] || fail "\"$value\" written beside the old line: $(cat "$file")"
    [ "$(ini_get "$file" mail password)" = other ] || fail "writing [database] password changed [mail]"
    [ "$(ini_get "$file" database port)" = 1 ] || fail "writing the password lost the port"
  done
  [ "$(stat -c %a "$file")" = 600 ] || fail "the settings file is $(stat -c %a "$file"), not 600"
}

# The account written as start writes it (user, password, then the port) leaves one [database]
# section, and changes no value it does not set.
check_one_section_written() {
  local case shape port mail
  for case in "${written_shapes[@]}"; do
    IFS='|' read -r shape port <<<"$case"
    # shellcheck disable=SC2059
    printf -- "$shape" >"$file"
    mail=$(ini_get "$file" mail port)
    ini_set "$file" database user dmsagent
    ini_set "$file" database password secret
    [ "$(ini_get "$file" database port)" = "$port" ] || fail "$shape: the port read $(ini_get "$file" database port) once the account was written"
    ini_set "$file" database port 13399
    [ "$(ini_get "$file" database user)|$(ini_get "$file" database password)|$(ini_get "$file" database port)" = "dmsagent|secret|13399" ] \
      || fail "$shape: the account written reads back otherwise: $(cat -A "$file")"
    [ "$(LC_ALL=C grep -c '\[database\]' "$file")" -eq 1 ] || fail "$shape: [database] opens more than once: $(cat -A "$file")"
    [ "$(ini_get "$file" mail port)" = "$mail" ] || fail "$shape: writing [database] changed [mail]"
  done
}

# The scripts run under the system's awk: mawk on a plain Debian, gawk where it is installed
# (which counts characters, not bytes, in a UTF-8 locale).
for awk in mawk gawk; do
  command -v "$awk" >/dev/null || { echo "$awk is not installed: not checked"; continue; }
  mkdir -p "$folder/$awk"
  ln -sf "$(command -v "$awk")" "$folder/$awk/awk"
  for locale in C C.UTF-8; do
    before=$failures
    PATH="$folder/$awk:$PATH" LC_ALL=$locale check_reading
    PATH="$folder/$awk:$PATH" LC_ALL=$locale check_values_written
    PATH="$folder/$awk:$PATH" LC_ALL=$locale check_one_section_written
    [ "$failures" -eq "$before" ] || echo "FAIL: the cases above, under $awk with LC_ALL=$locale" >&2
  done
done

[ "$failures" -eq 0 ] && echo "PASS: ${#cases[@]} shapes read or refused, values written read back, ${#written_shapes[@]} shapes written in one section"
[ "$failures" -eq 0 ]
