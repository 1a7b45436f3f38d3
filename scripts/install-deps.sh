#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# when any is missing. Safe to run again.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-translations-l10n        # Qt's own dialogs and buttons in Chinese
  libsqlite3-dev libpq-dev postgresql
  libmuparser-dev
  fonts-noto-cjk
  # report sheet: .xlsx export, .xls template import; the tests read the
  # exported workbook and write a small .xls of their own
  libxlsxwriter-dev libfreexl-dev python3-openpyxl python3-xlwt
  # pdftoppm: the report tests render their PDF output to pictures
  poppler-utils
  # the tool-bar and menu pictures (the build copies the ones it uses) and the SVG icon engine that draws them
  breeze-icon-theme libqt6svg6
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
