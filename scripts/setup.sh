#!/usr/bin/env bash
# Installs the Debian packages that ZEVKUL needs to build, run and test.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev libsodium-dev libxlsxwriter-dev libkainjow-mustache-dev
  xdg-utils poppler-utils fonts-dejavu-core fonts-lohit-deva
  unixodbc unixodbc-dev libqt6sql6-odbc libsqliteodbc unzip
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
