#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the program need, when any is
# missing; with --tests also those only the tests need. Safe to run again.
# Run as root it calls apt-get itself; otherwise it names the missing packages
# and the command that installs them, and fails.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-charts-dev libqt6opengl6-dev  # the report window's pie chart (Qt Charts needs the OpenGL module's CMake files)
  qt6-translations-l10n        # Qt's own dialogs and buttons in Chinese
  libsqlite3-dev libpq-dev
  libpq5                       # the PostgreSQL client library, loaded when a server set is opened
  postgresql-client            # pg_dump and pg_restore: backup and restore of a set on the server
  libmuparser-dev
  fonts-noto-cjk               # the faces the font aliases (packaging/fonts.conf) name
  # report sheet: .xlsx export, .xls template import; import of .xlsx and .xls workbooks (liborcus)
  libxlsxwriter-dev libfreexl-dev liborcus-dev
  # the tool-bar and menu pictures (the build copies the ones it uses) and the SVG icon engine that draws them
  breeze-icon-theme libqt6svg6
  xdg-utils                    # opens an exported file or a folder with the desktop's program
  # typing Chinese: the Qt front ends of the two input-method frameworks
  fcitx5-frontend-qt6 ibus
)
TEST_PACKAGES=(
  postgresql                   # the private server of the network-mode tests
  # the tests read the exported workbook and write a small .xls of their own
  python3-openpyxl python3-xlwt
  poppler-utils                # pdftoppm, pdftotext, pdffonts: the report tests render their PDF output to pictures and read its text and fonts
  desktop-file-utils appstream # the checks of the menu entry and the metadata
)

wanted=("${PACKAGES[@]}")
[ "${1:-}" = "--tests" ] && wanted+=("${TEST_PACKAGES[@]}")

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages; install them as root with: apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
