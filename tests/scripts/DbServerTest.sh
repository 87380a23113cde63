#!/usr/bin/env bash
# scripts/dbserver.sh as a person meets it: an ordinary account, a fresh home whose path holds
# a space, a server of its own on a free port.
set -uo pipefail
. "$(dirname "$0")/account.sh"

folder=$(account_folder)
scripts=$folder/scripts
trap 'stop_account_servers "$folder"; rm -rf "$folder"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

fresh_home() {
  local home="$folder/home $1"
  as_account "$home" mkdir -p "$home"
  echo "$home"
}

settings_of() {
  echo "$1/.config/Velmora/Redezirivu Domusterra.ini"
}

# dbserver HOME ACTION [NAME=VALUE...]: the script as the account, bounded.
dbserver() {
  as_account "$1" "${@:3}" timeout 60 bash "$scripts/dbserver.sh" "$2"
}

# start_refused HOME PATTERN [NAME=VALUE...]: start fails within 10 s, naming the cause.
start_refused() {
  local said code
  said=$(as_account "$1" "${@:3}" timeout 10 bash "$scripts/dbserver.sh" start 2>&1)
  code=$?
  echo "$said"
  if [ "$code" -eq 124 ]; then
    fail "start gave no answer within 10 s"
  elif [ "$code" -eq 0 ]; then
    fail "start succeeded"
  elif ! grep -qF -- "$2" <<<"$said"; then
    fail "start did not say \"$2\""
  fi
}

# Each case's home; the repair takes over the running server of the first.
home=

start_status_stop_start() {
  local port settings strangers
  home=$(fresh_home start) port=$(free_port) settings=$(settings_of "$home")
  dbserver "$home" start DOMUSTERRA_DB_PORT="$port" || fail "the first start failed"
  dbserver "$home" status || fail "status does not answer after start"
  dbserver "$home" stop || fail "stop failed"
  dbserver "$home" status && fail "status answers after stop"
  dbserver "$home" start || fail "the second start failed"
  account_sql "$folder" "$home" "SELECT 1" >/dev/null || fail "the service account of the settings does not log in"
  [ "$(stat -c '%a %U' "$settings")" = "600 $account" ] \
    || fail "the settings file is $(stat -c '%a %U' "$settings"), not 600 $account"
  strangers=$(find "$home" ! -user "$account")
  [ -z "$strangers" ] || fail "the home holds files of another owner: $strangers"
}

port_taken_by_another_listener() {
  local port listener tries=40
  home=$(fresh_home taken) port=$(free_port)
  python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(120)' "$port" &
  listener=$!
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || [ "$tries" -eq 0 ]; do
    sleep 0.25
    tries=$((tries - 1))
  done
  start_refused "$home" "another server listens on 127.0.0.1:$port" DOMUSTERRA_DB_PORT="$port"
  kill "$listener"
  wait "$listener" 2>/dev/null
}

data_folder_unreadable() {
  local data
  home=$(fresh_home unreadable)
  data="$home/.local/share/Velmora/mariadb/data"
  as_account "$home" mkdir -p "$data"
  as_account "$home" chmod 000 "$data"
  start_refused "$home" "Can't change dir to '$data/' (Errcode: 13 \"Permission denied\")" DOMUSTERRA_DB_PORT="$(free_port)"
  as_account "$home" chmod 700 "$data"
}

# What the earlier script left: a server that runs, and settings without an account.
running_server_without_account_repaired() {
  local settings port
  settings=$(settings_of "$home")
  port=$(sed -n 's/^port=//p' "$settings")
  dbserver "$home" status || fail "no running server to start from"
  as_account "$home" bash -c 'printf "[database]\nport=%s\n" "$2" >"$1"' _ "$settings" "$port"
  dbserver "$home" status && fail "status answers without an account"
  dbserver "$home" start || fail "start did not repair the account"
  account_sql "$folder" "$home" "SELECT 1" >/dev/null || fail "the repaired account does not log in"
  dbserver "$home" stop
}

for case in start_status_stop_start running_server_without_account_repaired \
  port_taken_by_another_listener data_folder_unreadable; do
  before=$failures
  echo "--- $case (as $account)"
  "$case"
  [ "$failures" -eq "$before" ] && echo "PASS: $case"
done
[ "$failures" -eq 0 ]
