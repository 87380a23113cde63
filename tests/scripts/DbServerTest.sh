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

# write_settings HOME TEXT: the account writes TEXT as its settings file.
write_settings() {
  as_account "$1" bash -c 'mkdir -p "$(dirname "$1")"; printf "%s\n" "$2" >"$1"' _ "$(settings_of "$1")" "$2"
}

# dbserver HOME ACTION [NAME=VALUE...]: the script as the account, bounded.
dbserver() {
  as_account "$1" "${@:3}" timeout 60 bash "$scripts/dbserver.sh" "$2"
}

# start_refused HOME PATTERN [NAME=VALUE...]: start fails within 10 s, naming the cause;
# what it said is left in refusal.
refusal=
start_refused() {
  local said code
  said=$(as_account "$1" "${@:3}" timeout 10 bash "$scripts/dbserver.sh" start 2>&1)
  code=$?
  echo "$said"
  refusal=$said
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

# The settings as a person may write them by hand: CR LF line endings, spaces around "=", a
# password with quotes and backslashes in it.
start_status_stop_start() {
  local port settings strangers
  home=$(fresh_home start) port=$(free_port) settings=$(settings_of "$home")
  write_settings "$home" $'[database]\r\nport = '"$port"$'\r\npassword="it\'s \\\\ a \\"secret\\""\r\n'
  dbserver "$home" start || fail "the first start failed"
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

# A taken port is told with the lines to write and the command that writes them, which makes
# the start work.
port_taken_by_another_listener() {
  local port listener tries=40 settings
  home=$(fresh_home taken) port=$(free_port) settings=$(settings_of "$home")
  python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(120)' "$port" &
  listener=$!
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || [ "$tries" -eq 0 ]; do
    sleep 0.25
    tries=$((tries - 1))
  done
  start_refused "$home" "set DOMUSTERRA_DB_PORT to a free port" DOMUSTERRA_DB_PORT="$port"
  write_settings "$home" "$(printf '[database]\nport=%s' "$port")"
  start_refused "$home" "in the settings file $settings, as these two lines:"
  grep -A1 -x '\[database\]' <<<"$refusal" | tail -n 1 | grep -qx 'port=[0-9]*' \
    || fail "no port line to write follows [database]"
  as_account "$home" bash -c "$(tail -n 1 <<<"$refusal")" || fail "the command told failed"
  dbserver "$home" start || fail "the start after the command told failed"
  dbserver "$home" stop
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

# A pid file that names a live process other than this folder's server: another process of
# the account, or the server of another folder.
stale_pid_file() {
  local stale pidfile sleeper pid server said
  server=$(cat "$home/.local/share/Velmora/mariadb/mariadbd.pid")
  stale=$(fresh_home stale)
  pidfile="$stale/.local/share/Velmora/mariadb/mariadbd.pid"
  sleeper=$(as_account "$stale" bash -c 'sleep 300 >/dev/null 2>&1 & echo $!')
  for pid in "$sleeper" "$server"; do
    as_account "$stale" bash -c 'mkdir -p "$(dirname "$1")"; echo "$2" >"$1"' _ "$pidfile" "$pid"
    said=$(dbserver "$stale" stop 2>&1)
    echo "$said"
    grep -qF "the pid file $pidfile is stale: process $pid" <<<"$said" || fail "stop did not call the pid file of $pid stale"
    kill -0 "$pid" 2>/dev/null || fail "stop ended process $pid, named by a stale pid file"
    said=$(dbserver "$stale" status 2>&1)
    grep -qF "is stale" <<<"$said" || fail "status did not call the pid file of $pid stale"
  done
  dbserver "$home" status >/dev/null || fail "the other folder's server stopped answering"
  said=$(dbserver "$stale" start DOMUSTERRA_DB_PORT="$(free_port)" 2>&1) || fail "start failed over a stale pid file"
  echo "$said"
  grep -qF "removed the stale pid file" <<<"$said" || fail "start did not say it removed the stale pid file"
  dbserver "$stale" stop
  kill "$sleeper"
}

# A server that hangs (stopped by a signal): start gives up within its own limit of 60 s.
hung_server_told() {
  local server said
  server=$(cat "$home/.local/share/Velmora/mariadb/mariadbd.pid")
  kill -STOP "$server"
  said=$(as_account "$home" timeout 100 bash "$scripts/dbserver.sh" start 2>&1)
  [ $? -eq 124 ] && fail "start waited on the hung server for more than 100 s"
  kill -CONT "$server"
  echo "$said" | head -n 1
  grep -qF "did not answer within 60 s" <<<"$said" || fail "start did not tell the hung server: $said"
}

# What the earlier script left: a server that runs, and settings without an account.
running_server_without_account_repaired() {
  local settings port
  settings=$(settings_of "$home")
  port=$(sed -n 's/^port=//p' "$settings")
  dbserver "$home" status || fail "no running server to start from"
  write_settings "$home" "$(printf '[database]\nport=%s' "$port")"
  dbserver "$home" status && fail "status answers without an account"
  dbserver "$home" start || fail "start did not repair the account"
  account_sql "$folder" "$home" "SELECT 1" >/dev/null || fail "the repaired account does not log in"
  dbserver "$home" stop
}

for case in start_status_stop_start stale_pid_file hung_server_told running_server_without_account_repaired \
  port_taken_by_another_listener data_folder_unreadable; do
  before=$failures
  echo "--- $case (as $account)"
  "$case"
  [ "$failures" -eq "$before" ] && echo "PASS: $case"
done
[ "$failures" -eq 0 ]
