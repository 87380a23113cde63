#!/usr/bin/env bash
# The private MariaDB instance of Domusterra: start | stop | status.
# It lives in a folder of its own (data, socket, pid file, log), listens on 127.0.0.1 at the
# port of the settings (13306 by default) and never touches another server's data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ini.sh"

base=${DOMUSTERRA_DB_DIR:-$HOME/.local/share/Velmora/mariadb}
settings=$(settings_file)
port=${DOMUSTERRA_DB_PORT:-$(ini_get "$settings" database port)}
port=${port:-13306}
socket=$base/mariadbd.sock
pidfile=$base/mariadbd.pid
me=$(id -un)
wait_seconds=60

account_user() { echo "${DOMUSTERRA_DB_USER:-$(ini_get "$settings" database user)}"; }
account_password() { echo "${DOMUSTERRA_DB_PASSWORD:-$(ini_get "$settings" database password)}"; }

# The service account answers on the port.
answers() {
  local user password
  user=$(account_user); password=$(account_password)
  [ -n "$user" ] && [ -n "$password" ] || return 1
  MYSQL_PWD=$password mariadb-admin --no-defaults --protocol=tcp -h 127.0.0.1 -P "$port" -u "$user" \
    --connect-timeout=2 ping >/dev/null 2>&1
}

# Something listens on the port, whoever it is.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

ours_running() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

as_root() {
  mariadb --no-defaults --socket="$socket" -u root "$@"
}

random_text() {
  tr -dc 'A-Za-z0-9' </dev/urandom | head -c "$1" || true
}

create_account() {
  local user password
  user=$(account_user); password=$(account_password)
  [ -n "$user" ] || user=dmsagent
  [ -n "$password" ] || password=$(random_text 10)
  as_root <<SQL
CREATE USER IF NOT EXISTS '$user'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS '$user'@'localhost' IDENTIFIED BY '$password';
ALTER USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`domusterra\`.* TO '$user'@'127.0.0.1', '$user'@'localhost';
GRANT ALL PRIVILEGES ON \`dttest\\_%\`.* TO '$user'@'127.0.0.1', '$user'@'localhost';
GRANT ALL PRIVILEGES ON \`dtbench\\_%\`.* TO '$user'@'127.0.0.1', '$user'@'localhost';
FLUSH PRIVILEGES;
SQL
  ini_set "$settings" database user "$user"
  ini_set "$settings" database password "$password"
  ini_set "$settings" database port "$port"
  chmod 600 "$settings"
  echo "dbserver: service account written to $settings"
}

start() {
  if answers; then
    echo "dbserver: a server with working credentials answers on 127.0.0.1:$port; left alone"
    return 0
  fi
  if ! ours_running; then
    if port_taken; then
      echo "dbserver: another server listens on 127.0.0.1:$port and the settings hold no account for it." >&2
      echo "dbserver: set database/port in $settings (or DOMUSTERRA_DB_PORT) to a free port." >&2
      return 1
    fi
    mkdir -p "$base"
    chmod 700 "$base"
    if [ ! -d "$base/data/mysql" ]; then
      echo "dbserver: creating the data folder $base/data"
      mariadb-install-db --no-defaults --datadir="$base/data" --user="$me" \
        --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
        --skip-test-db >"$base/install.log" 2>&1 || { cat "$base/install.log" >&2; return 1; }
    fi
    echo "dbserver: starting on 127.0.0.1:$port"
    setsid mariadbd --no-defaults --datadir="$base/data" --socket="$socket" --pid-file="$pidfile" \
      --port="$port" --bind-address=127.0.0.1 --user="$me" --log-error="$base/error.log" \
      --character-set-server=latin1 --collation-server=latin1_swedish_ci </dev/null >/dev/null 2>&1 &
  fi
  local waited=0
  until as_root -e "SELECT 1" >/dev/null 2>&1; do
    if [ "$waited" -ge "$wait_seconds" ]; then
      echo "dbserver: the server did not answer within $wait_seconds s; see $base/error.log" >&2
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  create_account
  answers || { echo "dbserver: the service account cannot log in; see $base/error.log" >&2; return 1; }
  echo "dbserver: ready"
}

stop() {
  if ! ours_running; then
    echo "dbserver: not running"
    return 0
  fi
  local pid waited=0
  pid=$(cat "$pidfile")
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge "$wait_seconds" ]; then
      echo "dbserver: the server did not stop within $wait_seconds s" >&2
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  echo "dbserver: stopped"
}

status() {
  if answers; then
    echo "dbserver: answering on 127.0.0.1:$port"
  else
    echo "dbserver: not answering on 127.0.0.1:$port"
    return 1
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
