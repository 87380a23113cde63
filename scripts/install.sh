#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need; skips what is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-mysql libgl-dev
  mariadb-server mariadb-client
  libcurl4-openssl-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
  python3 python3-aiosmtpd
  fonts-dejavu-core xdg-utils poppler-utils
  libreoffice-writer python3-uno
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install: every package is present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "install: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
# The server package must not start the machine's own MariaDB service: the scripts run a private one.
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
