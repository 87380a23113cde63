# shellcheck shell=bash
# Running the scripts as a person does: an ordinary account, a PATH without /usr/sbin, a home
# of its own, from a folder that is not the scripts'. Sourced by the script tests and by CI.
# Run as root, it uses the account $DOMUSTERRA_TEST_ACCOUNT (default dmsuser), made when
# missing; run as anyone else, it uses the caller.

account=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  account=${DOMUSTERRA_TEST_ACCOUNT:-dmsuser}
  id -u "$account" >/dev/null 2>&1 || useradd -m "$account"
fi

# account_folder: a new temporary folder that the account owns; a copy of the scripts goes
# in it, since the checkout may lie where the account cannot read (such as root's home).
account_folder() {
  local folder
  folder=$(mktemp -d)
  cp -r "$(dirname "${BASH_SOURCE[0]}")/../../scripts" "$folder/scripts"
  chown -R "$account:" "$folder"
  echo "$folder"
}

# as_account HOME [NAME=VALUE...] COMMAND...: runs COMMAND as the account with that home and
# an ordinary login's environment.
as_account() {
  local home=$1
  shift
  local environment=(env -i HOME="$home" USER="$account" LOGNAME="$account" LANG=C.UTF-8
    PATH=/usr/local/bin:/usr/bin:/bin)
  if [ "$(id -u)" -eq 0 ]; then
    (cd / && runuser -u "$account" -- "${environment[@]}" "$@")
  else
    (cd / && "${environment[@]}" "$@")
  fi
}

# A port in 20000-29999 where nothing listens.
free_port() {
  local port tries=100
  while [ "$tries" -gt 0 ]; do
    port=$((20000 + RANDOM % 10000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
    tries=$((tries - 1))
  done
  echo "free_port: no free port found in 20000-29999" >&2
  return 1
}

# stop_account_servers FOLDER: ends every server whose pid file lies under FOLDER (what a
# failed test leaves running), by the pid it recorded.
stop_account_servers() {
  local pidfile pid exe
  while IFS= read -r -d '' pidfile; do
    pid=$(cat "$pidfile" 2>/dev/null) || continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    # Read with " (deleted)" after when the binary was replaced under the running server.
    [ "$(basename "${exe% (deleted)}")" = mariadbd ] || continue
    end_process "$pid"
  done < <(find "$1" -name mariadbd.pid -print0 2>/dev/null)
}

# end_process PID: asks the process to end, and kills it after 10 s.
end_process() {
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 1 40); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.25; done
  kill -KILL "$1" 2>/dev/null || true
}

# account_sql FOLDER HOME SQL: runs SQL as the service account that the home's settings hold,
# the way the programs log in; prints the rows. FOLDER is the one account_folder made.
account_sql() {
  as_account "$2" bash -c '. "$1/ini.sh"; s=$(settings_file)
    MYSQL_PWD=$(ini_get "$s" database password) mariadb --no-defaults --protocol=tcp -h 127.0.0.1 \
      -P "$(ini_get "$s" database port)" -u "$(ini_get "$s" database user)" -N -e "$2"' _ "$1/scripts" "$3"
}
