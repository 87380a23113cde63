#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need; skips what is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-mysql libmariadb-dev libgl-dev
  mariadb-server mariadb-client
  libcurl4-openssl-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
  python3 python3-aiosmtpd
  fonts-dejavu-core xdg-utils poppler-utils
  libreoffice-writer python3-uno
)

# One question to the package database for all of them; a package it does not know is missing.
declare -A installed
while read -r package status; do
  [ "$status" != "install ok installed" ] || installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install: every package is present"
  exit 0
fi

install_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
echo "install: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  # Without a way to become root here, say what to run instead of waiting for a password
  # nobody can type.
  if ! command -v sudo >/dev/null; then
    echo "install: installing them needs root, and sudo is not installed. Run as a user who knows root's password:" >&2
    echo "  su -c '$install_command'" >&2
    exit 1
  fi
  if ! sudo -n true 2>/dev/null && ! { : </dev/tty; } 2>/dev/null; then
    echo "install: installing them needs sudo, which asks for a password, and there is no terminal to ask on. Run:" >&2
    echo "  sudo sh -c '$install_command'" >&2
    exit 1
  fi
fi
echo "install: installing them"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# The server package must not start the machine's own MariaDB service: the scripts run a private one.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive sh -c "$install_command"
