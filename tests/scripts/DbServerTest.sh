#!/usr/bin/env bash
# scripts/dbserver.sh as a person meets it: an ordinary account, a fresh home whose path holds
# a space, a server of its own on a free port.
set -uo pipefail
. "$(dirname "$0")/account.sh"

folder=$(account_folder)
scripts=$folder/scripts
cp "$(dirname "$0")/listen.sh" "$folder/listen.sh"
chown "$account:" "$folder/listen.sh"
# The other listeners the cases start, ended with them or, should a case fail, at the end; and
# servers whose pid file a fault could remove.
listeners=() servers=()
end_all() {
  local pid
  kill "${listeners[@]}" 2>/dev/null
  for pid in "${servers[@]}"; do end_process "$pid"; done
  stop_account_servers "$folder"
  rm -rf "$folder"
}
trap end_all EXIT
failures=0
# The server as Debian installs it.
mariadbd=$(PATH=$PATH:/usr/sbin command -v mariadbd)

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

# port_of HOME: the port of that home's settings, read as the scripts read it (start leaves a
# line written by hand as it was).
port_of() {
  as_account "$1" bash -c '. "$1/ini.sh"; ini_get "$(settings_file)" database port' _ "$scripts"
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

# listen PORT...: another listener holds those ports (see listen.sh) until ended.
listen() {
  listeners+=("$(bash "$folder/listen.sh" "$@")")
}

# Ends the listeners and waits until they are gone, so that their ports are free again.
end_listeners() {
  local tries=40
  kill "${listeners[@]}" 2>/dev/null
  while kill -0 "${listeners[@]}" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.25
    tries=$((tries - 1))
  done
  listeners=()
}

# pidfile_of HOME: where the server of that home records its pid.
pidfile_of() {
  echo "$1/.local/share/Velmora/mariadb/mariadbd.pid"
}

# The lines of the taken-port advice: [database], then a port line with a number.
advice_told() {
  grep -A1 -x '\[database\]' <<<"$refusal" | tail -n 1 | grep -qx 'port=[0-9]*' \
    || fail "no port line to write follows [database]"
}

# Each case's home; the repair takes over the running server of the first.
home=

# The settings as a person may write them by hand: CR LF line endings, spaces around "=", a
# password with quotes and backslashes in it.
start_status_stop_start() {
  local port settings strangers said stopped
  home=$(fresh_home start) port=$(free_port) settings=$(settings_of "$home")
  write_settings "$home" $'[database]\r\nport = '"$port"$'\r\npassword="it\'s \\\\ a \\"secret\\""\r\n'
  said=$(dbserver "$home" start 2>&1) || fail "the first start failed"
  echo "$said"
  grep -qxF "dbserver: service account written to $settings" <<<"$said" \
    || fail "the first start did not say that it wrote the user name it added"
  dbserver "$home" status || fail "status does not answer after start"
  dbserver "$home" stop || fail "stop failed"
  # No server at all: that alone is told, with the command that starts one.
  said=$(dbserver "$home" status 2>&1) && fail "status answers after stop"
  echo "$said"
  stopped=$(printf 'dbserver: no server of %s runs.\ndbserver: not answering on 127.0.0.1:%s: no server listens there; start it with: bash %q start' \
    "$home/.local/share/Velmora/mariadb/data" "$port" "$scripts/dbserver.sh")
  [ "$said" = "$stopped" ] || fail "status after stop did not say only this: $stopped"
  # The settings hold the account already: nothing is written, nothing is said of it.
  said=$(dbserver "$home" start 2>&1) || fail "the second start failed"
  echo "$said"
  grep -qF -e "written to" -e "lets in" <<<"$said" && fail "the second start told of an account it had not changed"
  account_sql "$folder" "$home" "SELECT 1" >/dev/null || fail "the service account of the settings does not log in"
  [ "$(stat -c '%a %U' "$settings")" = "600 $account" ] \
    || fail "the settings file is $(stat -c '%a %U' "$settings"), not 600 $account"
  strangers=$(find "$home" ! -user "$account")
  [ -z "$strangers" ] || fail "the home holds files of another owner: $strangers"
}

# A taken port is told with the lines to write and the command that writes them, which makes
# the start work.
port_taken_by_another_listener() {
  local port settings
  home=$(fresh_home taken) port=$(free_port) settings=$(settings_of "$home")
  listen "$port"
  start_refused "$home" "set DOMUSTERRA_DB_PORT to a free port" DOMUSTERRA_DB_PORT="$port"
  write_settings "$home" "$(printf '[database]\nport=%s\nuser=dmsagent\npassword=wrong' "$port")"
  start_refused "$home" "listens on 127.0.0.1:$port, and the service account \"dmsagent\" of the settings does not log in on it."
  write_settings "$home" "$(printf '[database]\nport=%s' "$port")"
  start_refused "$home" "in the settings file $settings, as these two lines:"
  advice_told
  as_account "$home" bash -c "$(tail -n 1 <<<"$refusal")" || fail "the command told failed"
  dbserver "$home" start || fail "the start after the command told failed"
  dbserver "$home" stop
  end_listeners
}

# The port taken after the script found it free, as the server starts: the same advice. A
# stand-in for mariadbd lets another listener take the port, then starts the server.
port_taken_as_the_server_starts() {
  local racing bin said
  racing=$(fresh_home racing) bin="$folder/racing bin"
  mkdir -p "$bin"
  cat >"$bin/mariadbd" <<STANDIN
#!/usr/bin/env bash
port=\$(printf '%s\\n' "\$@" | sed -n 's/^--port=//p')
[ -z "\$port" ] || bash "$folder/listen.sh" "\$port" >"\$0.listener"
exec "$mariadbd" "\$@"
STANDIN
  chmod 755 "$bin/mariadbd"
  chown -R "$account:" "$bin"
  write_settings "$racing" "$(printf '[database]\nport=%s' "$(free_port)")"
  said=$(dbserver "$racing" start PATH="$bin:/usr/local/bin:/usr/bin:/bin" 2>&1) && fail "start succeeded on a taken port"
  echo "$said"
  refusal=$said
  [ -s "$bin/mariadbd.listener" ] || fail "the stand-in did not run"
  listeners+=("$(cat "$bin/mariadbd.listener")")
  grep -qF "in the settings file $(settings_of "$racing"), as these two lines:" <<<"$said" \
    || fail "start did not give the advice for a taken port"
  advice_told
  end_listeners
}

# Port values: refused, naming the range that is accepted, or read as the number they are.
port_values() {
  local values home_of_values said value expected
  home_of_values=$(fresh_home values)
  for value in 0 65536 99999999999999999999 12a -1 '1 2'; do
    start_refused "$home_of_values" "is \"$value\", which is no port number; use a number from 1 to 65535." DOMUSTERRA_DB_PORT="$value"
  done
  for values in 1:1 65535:65535 013306:13306; do
    IFS=: read -r value expected <<<"$values"
    said=$(dbserver "$home_of_values" status DOMUSTERRA_DB_PORT="$value" 2>&1)
    grep -qF "not answering on 127.0.0.1:$expected:" <<<"$said" || fail "status did not read port $value as $expected: $said"
  done
}

# 65535 taken: the port proposed is one below it, and the command told makes the start work.
# Every port near it taken: no port is proposed, and the message says so.
top_port_taken() {
  local top settings proposed
  top=$(fresh_home top) settings=$(settings_of "$top")
  write_settings "$top" "$(printf '[database]\nport=65535')"
  listen 65535
  start_refused "$top" "in the settings file $settings, as these two lines:"
  proposed=$(sed -n 's/^port=//p' <<<"$refusal")
  if ! [[ $proposed =~ ^[0-9]+$ ]] || [ "$proposed" -lt 65435 ] || [ "$proposed" -gt 65534 ]; then
    fail "port $proposed proposed in place of 65535"
  fi
  as_account "$top" bash -c "$(tail -n 1 <<<"$refusal")" || fail "the command told failed"
  dbserver "$top" start || fail "the start on port $proposed failed"
  dbserver "$top" stop
  end_listeners
  write_settings "$top" "$(printf '[database]\nport=65535')"
  listen $(seq 65535 -1 65435)
  start_refused "$top" "no free port was found near it, from 65435 to 65535;"
  grep -q '^port=[0-9]' <<<"$refusal" && fail "a port was proposed with none free"
  grep -qF "printf" <<<"$refusal" && fail "a command was told with no port to write"
  end_listeners
}

# After an upgrade replaced mariadbd on disk under the running server: status, start and stop
# still know it as this folder's server, and its pid file stays.
replaced_binary_server_recognised() {
  local upgraded bin pid said pidfile
  upgraded=$(fresh_home upgraded) bin="$folder/upgraded bin" pidfile=$(pidfile_of "$upgraded")
  as_account "$upgraded" mkdir -p "$bin"
  as_account "$upgraded" cp "$mariadbd" "$bin/mariadbd"
  write_settings "$upgraded" "$(printf '[database]\nport=%s' "$(free_port)")"
  dbserver "$upgraded" start PATH="$bin:/usr/local/bin:/usr/bin:/bin" || fail "the start from the copy failed"
  pid=$(cat "$pidfile")
  servers+=("$pid")
  as_account "$upgraded" bash -c 'cp "$1" "$2.new" && mv "$2.new" "$2"' _ "$mariadbd" "$bin/mariadbd"
  [[ $(readlink "/proc/$pid/exe") == *" (deleted)" ]] || fail "the running server's binary does not read as replaced"
  said=$(dbserver "$upgraded" status) || fail "status does not answer"
  echo "$said"
  grep -qF "runs as process $pid" <<<"$said" || fail "status did not name the running server"
  # Settings whose account does not log in: start gives the running server the account.
  as_account "$upgraded" sed -i 's/^password=.*/password=wrong/' "$(settings_of "$upgraded")"
  said=$(dbserver "$upgraded" start 2>&1) || fail "start did not give the running server its account"
  echo "$said"
  grep -qxF "dbserver: the server now lets in the service account \"dmsagent\" of $(settings_of "$upgraded")" <<<"$said" \
    || fail "start did not say that it gave the server the account of the settings"
  grep -qF "written to" <<<"$said" && fail "start said that it wrote settings it left as they were"
  [ "$(cat "$pidfile" 2>/dev/null)" = "$pid" ] || fail "start removed the running server's pid file"
  account_sql "$folder" "$upgraded" "SELECT 1" >/dev/null || fail "the account given does not log in"
  said=$(dbserver "$upgraded" stop) || fail "stop failed"
  echo "$said"
  grep -qxF "dbserver: stopped" <<<"$said" || fail "stop did not stop the server"
  if kill -0 "$pid" 2>/dev/null; then
    fail "the server runs after stop"
  else
    servers=()
  fi
}

# Settings whose account cannot be used: status still tells the running server and names what
# is wrong, start names the value it cannot use, and stop stops the server all the same.
account_unusable() {
  local pid port case line words said cases=(
    'password=a,b|holds a comma outside double quotes'
    'password=wrong|the service account "dmsagent" of the settings does not log in: ERROR 1045'
    '|the settings hold no service account.'
  )
  dbserver "$home" start >/dev/null || fail "no server to start from"
  pid=$(cat "$(pidfile_of "$home")") port=$(port_of "$home")
  for case in "${cases[@]}"; do
    IFS='|' read -r line words <<<"$case"
    write_settings "$home" "$(printf '[database]\nport=%s\nuser=dmsagent\n%s' "$port" "$line")"
    said=$(dbserver "$home" status 2>&1) && fail "status answers with $line"
    echo "$said"
    grep -qF "runs as process $pid" <<<"$said" || fail "status with $line did not tell the running server"
    grep -qF -- "$words" <<<"$said" || fail "status with $line did not say \"$words\""
  done
  write_settings "$home" "$(printf '[database]\nport=%s\nuser=dmsagent\npassword=a,b' "$port")"
  start_refused "$home" "holds a comma outside double quotes"
  said=$(dbserver "$home" stop 2>&1) || fail "stop failed with password=a,b"
  echo "$said"
  kill -0 "$pid" 2>/dev/null && fail "the server runs after stop with password=a,b"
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
  local settings port said
  settings=$(settings_of "$home")
  port=$(port_of "$home")
  dbserver "$home" status || fail "no running server to start from"
  write_settings "$home" "$(printf '[database]\nport=%s' "$port")"
  dbserver "$home" status && fail "status answers without an account"
  said=$(dbserver "$home" start 2>&1) || fail "start did not repair the account"
  echo "$said"
  grep -qxF "dbserver: service account written to $settings" <<<"$said" \
    || fail "start did not say that it wrote the account it made"
  account_sql "$folder" "$home" "SELECT 1" >/dev/null || fail "the repaired account does not log in"
  dbserver "$home" stop
}

for case in start_status_stop_start stale_pid_file hung_server_told running_server_without_account_repaired \
  account_unusable replaced_binary_server_recognised port_values port_taken_by_another_listener \
  port_taken_as_the_server_starts top_port_taken data_folder_unreadable; do
  before=$failures
  echo "--- $case (as $account)"
  "$case"
  [ "$failures" -eq "$before" ] && echo "PASS: $case"
done
[ "$failures" -eq 0 ]
