#!/usr/bin/env bash
# The private MariaDB instance of Domusterra: start | stop | status.
# It lives in a folder of its own (data, socket, pid file, logs), listens on 127.0.0.1 at the
# port of the settings (13306 by default) and never touches another server's data. It runs as
# whoever calls it, root or an ordinary user alike.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ini.sh"
# Debian puts the server in /usr/sbin, which an ordinary user's PATH lacks.
PATH=$PATH:/usr/sbin:/usr/bin

base=${DOMUSTERRA_DB_DIR:-$HOME/.local/share/Velmora/mariadb}
settings=$(settings_file)
socket=$base/mariadbd.sock
pidfile=$base/mariadbd.pid
errorlog=$base/error.log
# What the server writes before its error log is open (bad options, a folder it cannot enter).
output=$base/mariadbd.out
me=$(id -un)
# Only root may name the account the server runs as, and the server refuses to run as root
# unless told. (The data folder's maker is not told: it would chown a path with a space in it
# word by word.)
run_as_me=()
[ "$(id -u)" -ne 0 ] || run_as_me=(--user="$me")
wait_seconds=60

# The port and the service account, from the environment or else the settings: read by start
# and status only, since stop needs no more than the pid file and the data folder. A value
# that cannot be used is named on stderr, and the call fails.
port='' port_source='' user='' password=''
read_settings() {
  local usable=0 value=${DOMUSTERRA_DB_PORT:-}
  port_source=DOMUSTERRA_DB_PORT
  if [ -z "$value" ]; then
    port_source="database/port in $settings"
    value=$(ini_get "$settings" database port) || usable=1
  fi
  value=${value:-13306}
  # Digits read as a decimal number, as the programs read them, and never by shell
  # arithmetic on the text, which takes a leading 0 for octal and overflows on many digits.
  if [[ $value =~ ^0*([1-9][0-9]{0,4})$ ]] && [ "${BASH_REMATCH[1]}" -le 65535 ]; then
    port=${BASH_REMATCH[1]}
  else
    echo "dbserver: $port_source is \"$value\", which is no port number; use a number from 1 to 65535." >&2
    usable=1
  fi
  user=${DOMUSTERRA_DB_USER:-} password=${DOMUSTERRA_DB_PASSWORD:-}
  [ -n "$user" ] || user=$(ini_get "$settings" database user) || usable=1
  [ -n "$password" ] || password=$(ini_get "$settings" database password) || usable=1
  return "$usable"
}

need() {
  command -v "$1" >/dev/null && return 0
  echo "dbserver: $1 is not installed (looked on PATH, in /usr/sbin and /usr/bin); run scripts/install.sh first." >&2
  exit 1
}

has_account() {
  [ -n "$user" ] && [ -n "$password" ]
}

# The service account logs in on the port; what the client said when it does not is left in
# login_error. (A ping would not do: it succeeds whenever a server answers, even one that
# refuses the account.)
login_error=
answers() {
  has_account || return 1
  login_error=$(MYSQL_PWD=$password mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$port" \
    -u "$user" --connect-timeout=2 -e "SELECT 1" 2>&1 >/dev/null)
}

# port_taken PORT: something listens on it, whoever it is.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# free_port_near LOW HIGH: a free port to propose in place of the taken one, from LOW to HIGH:
# the nearest above it where nothing listens, else the nearest below; nothing when all are taken.
free_port_near() {
  local candidate
  for candidate in $(seq $((port + 1)) "$2") $(seq $((port - 1)) -1 "$1"); do
    port_taken "$candidate" || { echo "$candidate"; return 0; }
  done
}

# Another server holds the port: the lines that give this one a free port instead.
taken_port_told() {
  local free low=$((port > 100 ? port - 100 : 1)) high=$((port < 65435 ? port + 100 : 65535))
  free=$(free_port_near "$low" "$high")
  if has_account; then
    echo "dbserver: another server listens on 127.0.0.1:$port, and the service account \"$user\" of the settings does not log in on it." >&2
  else
    echo "dbserver: another server listens on 127.0.0.1:$port and the settings hold no account for it." >&2
  fi
  if [ "$port_source" = DOMUSTERRA_DB_PORT ]; then
    if [ -n "$free" ]; then
      echo "dbserver: set DOMUSTERRA_DB_PORT to a free port, such as $free, and run the command again." >&2
    else
      echo "dbserver: no free port was found near it, from $low to $high; set DOMUSTERRA_DB_PORT to a free port and run the command again." >&2
    fi
    return
  fi
  if [ -z "$free" ]; then
    echo "dbserver: no free port was found near it, from $low to $high; give this server a free port in the settings file $settings, as these two lines with its number filled in, and run the command again:" >&2
    printf '[database]\nport=\n' >&2
    return
  fi
  echo "dbserver: give this server a free port, such as $free, in the settings file $settings, as these two lines:" >&2
  printf '[database]\nport=%s\n' "$free" >&2
  # Added at the end, they count over any port line before them, as the programs read the file.
  echo "dbserver: this command adds them to the file, which it makes if missing; then run the command again:" >&2
  printf 'mkdir -p %q && printf '"'"'\\n[database]\\nport=%s\\n'"'"' >> %q\n' "$(dirname "$settings")" "$free" "$settings" >&2
}

# The pid of this folder's server, from its pid file: trusted only when that process is
# mariadbd started on this data folder, since a stale file may name any process.
server_pid() {
  local pid exe
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
  # After an upgrade replaced the binary on disk, the running server's link reads
  # ".../mariadbd (deleted)".
  exe=${exe% (deleted)}
  [ "${exe##*/}" = mariadbd ] || return 1
  server_arguments "$pid" | grep -qxF -- "--datadir=$base/data" || return 1
  echo "$pid"
}

# server_arguments PID: the command line of that process, one argument a line.
server_arguments() {
  tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null
}

# A pid file left behind by a server that ended without removing it (a crash, kill -9, a reboot).
stale_pidfile() {
  [ -f "$pidfile" ] && ! server_pid >/dev/null
}

stale_told() {
  echo "dbserver: the pid file $pidfile is stale: process $(cat "$pidfile") is not mariadbd on $base/data."
}

# The administrative account the data folder was made with: the caller's own, over the socket.
as_admin() {
  mariadb --no-defaults --socket="$socket" --connect-timeout=2 -u "$me" "$@"
}

# The server answers on its socket, whether or not it lets us in.
socket_answers() {
  mariadb-admin --no-defaults --socket="$socket" --connect-timeout=1 ping >/dev/null 2>&1
}

random_text() {
  tr -dc 'A-Za-z0-9' </dev/urandom | head -c "$1" || true
}

# Where this start's lines begin in the error log, which keeps those of earlier runs.
log_offset=0

this_start_log() {
  tail -c +$((log_offset + 1)) "$errorlog" 2>/dev/null
}

# What the server said: its own output and this start's part of the error log, whichever exists.
show_server_words() {
  local said
  if [ -s "$output" ]; then
    echo "dbserver: --- $output ---" >&2
    tail -n 20 "$output" >&2
  fi
  said=$(this_start_log | tail -n 20)
  if [ -n "$said" ]; then
    echo "dbserver: --- $errorlog ---" >&2
    echo "$said" >&2
  fi
}

create_data_folder() {
  mkdir -p "$base"
  chmod 700 "$base"
  [ -e "$base/data" ] && return 0
  echo "dbserver: creating the data folder $base/data"
  # The caller's own account administers the server through the socket; the server's root
  # account is left to the system's root.
  mariadb-install-db --no-defaults --datadir="$base/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    --skip-test-db >"$base/install.log" 2>&1 || {
      echo "dbserver: the data folder could not be made:" >&2
      cat "$base/install.log" >&2
      rm -rf "$base/data"
      return 1
    }
}

# Starts the server in its own session, so that it outlives the terminal; prints its pid.
launch() {
  : >"$output"
  setsid mariadbd --no-defaults --datadir="$base/data" --socket="$socket" --pid-file="$pidfile" \
    --port="$port" --bind-address=127.0.0.1 "${run_as_me[@]}" --log-error="$errorlog" \
    --character-set-server=latin1 --collation-server=latin1_swedish_ci </dev/null >"$output" 2>&1 &
  echo $!
}

# Waits until the administrative account gets in. SERVER is the pid of a server started just
# now (empty for one that ran already): its end stops the wait at once.
wait_for_admin() {
  local server=$1 deadline=$((SECONDS + wait_seconds)) error
  until error=$(as_admin -e "SELECT 1" 2>&1 >/dev/null); do
    if [ -n "$server" ] && ! kill -0 "$server" 2>/dev/null; then
      # Taken between the check before the start and the server's own bind (errno 98).
      if this_start_log | grep -qF -e "Got error: 98:" -e "Address already in use"; then
        taken_port_told
        return 1
      fi
      echo "dbserver: the server ended while starting on 127.0.0.1:$port:" >&2
      show_server_words
      return 1
    fi
    # Up, yet still refusing once it surely answers: the folder belongs to another account.
    if socket_answers && ! error=$(as_admin -e "SELECT 1" 2>&1 >/dev/null); then
      echo "dbserver: the server answers, but its administrative account $me cannot log in: $error" >&2
      echo "dbserver: the data folder $base/data was made for another account; move it away to start afresh." >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "dbserver: the server did not answer within $wait_seconds s:" >&2
      show_server_words
      return 1
    fi
    sleep 0.25
  done
}

# sql_text TEXT: TEXT as an SQL string literal, whatever quotes and backslashes it holds.
sql_text() {
  local backslash='\' quote="'" text=$1
  text=${text//"$backslash"/"$backslash$backslash"}
  printf "'%s'" "${text//"$quote"/"$quote$quote"}"
}

# settings_put KEY VALUE: sets the key of [database] unless the settings hold that value
# already; wrote tells whether it did.
wrote=0
settings_put() {
  local held
  wrote=0
  held=$(ini_get "$settings" database "$1" 2>/dev/null) && [ "$held" = "$2" ] && return 0
  ini_set "$settings" database "$1" "$2"
  wrote=1
}

create_account() {
  [ -n "$user" ] || user=dmsagent
  [ -n "$password" ] || password=$(random_text 10)
  local name secret logged_in=0 account_written
  # When the account gets in already, the statements below change nothing of it.
  if answers; then logged_in=1; fi
  name=$(sql_text "$user") secret=$(sql_text "$password")
  as_admin <<SQL
CREATE USER IF NOT EXISTS $name@'127.0.0.1' IDENTIFIED BY $secret;
CREATE USER IF NOT EXISTS $name@'localhost' IDENTIFIED BY $secret;
ALTER USER $name@'127.0.0.1' IDENTIFIED BY $secret;
ALTER USER $name@'localhost' IDENTIFIED BY $secret;
GRANT ALL PRIVILEGES ON \`domusterra\`.* TO $name@'127.0.0.1', $name@'localhost';
GRANT ALL PRIVILEGES ON \`dttest\\_%\`.* TO $name@'127.0.0.1', $name@'localhost';
GRANT ALL PRIVILEGES ON \`dtbench\\_%\`.* TO $name@'127.0.0.1', $name@'localhost';
FLUSH PRIVILEGES;
SQL
  settings_put user "$user"
  account_written=$wrote
  settings_put password "$password"
  [ "$wrote" -eq 0 ] || account_written=1
  settings_put port "$port"
  chmod 600 "$settings"
  if [ "$account_written" -eq 1 ]; then
    echo "dbserver: service account written to $settings"
  elif [ "$logged_in" -eq 0 ]; then
    echo "dbserver: the server now lets in the service account \"$user\" of $settings"
  fi
  [ "$wrote" -eq 0 ] || echo "dbserver: port $port written to $settings"
}

start() {
  read_settings || return 1
  if answers; then
    echo "dbserver: a server with working credentials answers on 127.0.0.1:$port; left alone"
    return 0
  fi
  need mariadb
  need mariadb-admin
  local server=
  if ! server_pid >/dev/null; then
    if stale_pidfile; then
      stale_told
      rm -f "$pidfile"
      echo "dbserver: removed the stale pid file"
    fi
    if port_taken "$port"; then
      taken_port_told
      return 1
    fi
    need mariadbd
    need mariadb-install-db
    create_data_folder
    echo "dbserver: starting on 127.0.0.1:$port"
    log_offset=$(stat -c %s "$errorlog" 2>/dev/null || echo 0)
    server=$(launch)
  fi
  wait_for_admin "$server"
  # A server that runs with settings that hold no working account gets one here.
  create_account
  answers || { echo "dbserver: the service account cannot log in; see $errorlog" >&2; return 1; }
  echo "dbserver: ready"
}

stop() {
  local pid deadline=$((SECONDS + wait_seconds))
  if ! pid=$(server_pid); then
    if stale_pidfile; then
      stale_told
      echo "dbserver: not running; nothing was signalled"
    else
      echo "dbserver: not running"
    fi
    return 0
  fi
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "dbserver: the server did not stop within $wait_seconds s" >&2
      return 1
    fi
    sleep 0.25
  done
  echo "dbserver: stopped"
}

# The command that starts the server, as this script was called.
start_command() {
  printf 'bash %q start' "$0"
}

# Whether this folder's server runs, then whether the settings' account logs in on the port:
# the first is told even when the second cannot be.
status() {
  local pid
  if pid=$(server_pid); then
    echo "dbserver: the server of $base/data runs as process $pid, on 127.0.0.1:$(server_arguments "$pid" | sed -n 's/^--port=//p')."
  else
    echo "dbserver: no server of $base/data runs."
    if stale_pidfile; then stale_told; fi
  fi
  if ! read_settings; then
    echo "dbserver: whether the service account of the settings logs in is not known: they hold a value that cannot be used, named above."
    return 1
  fi
  # Nothing to log in to: the account is not to blame.
  if [ -z "$pid" ] && ! port_taken "$port"; then
    echo "dbserver: not answering on 127.0.0.1:$port: no server listens there; start it with: $(start_command)"
    return 1
  fi
  if answers; then
    echo "dbserver: answering on 127.0.0.1:$port"
    return 0
  fi
  if has_account; then
    echo "dbserver: not answering on 127.0.0.1:$port: the service account \"$user\" of the settings does not log in: $login_error"
  else
    echo "dbserver: not answering on 127.0.0.1:$port: the settings hold no service account."
  fi
  [ -z "$pid" ] || echo "dbserver: start gives this server the account of the settings: $(start_command)"
  return 1
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
