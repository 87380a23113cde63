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
)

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

# What ini_set writes reads back the same, in place of the lines that set the key before.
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

[ "$failures" -eq 0 ] && echo "PASS: ${#cases[@]} shapes read or refused, values written read back"
[ "$failures" -eq 0 ]
