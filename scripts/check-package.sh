#!/usr/bin/env bash
# Builds the Debian package in a fresh clone of this repository's HEAD, checks
# its menu entry and metadata, installs it with apt-get (which pulls its
# dependencies), starts it for a normal user from its menu entry's Exec line
# under a private X server, and checks that the window shows the program's
# icon and that nothing under /usr was written while it ran. Run as root.
#   scripts/check-package.sh [out folder]     (default build/package-check)
# VELBO_JOBS sets the build jobs; CHECK_USER the user it starts as (made when
# missing); CHECK_DEB names a package built already (no clone, no build).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/package-check}
JOBS=${VELBO_JOBS:-$(nproc)}
USER_NAME=${CHECK_USER:-velbocheck}
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh installs a package: run it as root" >&2; exit 1; }
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK="" MARK="" APPPID="" WMPID="" XPID=""
cleanup() {
  for p in $APPPID $WMPID $XPID; do kill "$p" 2>/dev/null || true; done
  [ -z "$MARK" ] || rm -f "$MARK"
  [ -z "$WORK" ] || rm -rf "$WORK" # the clone and its build (the package is in the out folder)
}
trap cleanup EXIT

"$ROOT/scripts/install-deps.sh"
need=()
for p in git xvfb xdotool openbox x11-utils imagemagick desktop-file-utils appstream; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

SRC=$ROOT
if [ -n "${CHECK_DEB:-}" ]; then
  DEB=$(readlink -f "$CHECK_DEB") # a package built already: only install and start it
else
  WORK=$(mktemp -d /tmp/velbo-package.XXXXXX)
  git clone -q "$ROOT" "$WORK/src"
  SRC=$WORK/src
  cmake -S "$WORK/src" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBO_BUILD_TESTS=OFF >"$OUT/configure.log"
  cmake --build "$WORK/build" -j "$JOBS" >"$OUT/build.log"
  (cd "$WORK/build" && cpack -G DEB >"$OUT/cpack.log")
  cp "$WORK/build"/velbo_*.deb "$OUT/"
  DEB=$(ls "$OUT"/velbo_*.deb | tail -n 1)
fi
dpkg-deb -I "$DEB" | tee "$OUT/package-info.txt" | grep -E "Package|Version|Depends|Installed-Size"
dpkg-deb -c "$DEB" >"$OUT/package-files.txt"

desktop-file-validate "$SRC/packaging/org.velbo.Velbo.desktop"
appstreamcli validate --no-net "$SRC/packaging/org.velbo.Velbo.metainfo.xml"
echo "menu entry and metadata: valid"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$DEB" >"$OUT/apt.log"
desktop-file-validate /usr/share/applications/org.velbo.Velbo.desktop
# The .xls import reads workbooks through its helper program beside the program.
[ -x /usr/bin/velbo-xlsread ] || { echo "velbo-xlsread is not installed beside the program" >&2; exit 1; }
[ ! -e /usr/share/velbo/velbo-xlsread ] || { echo "velbo-xlsread left in the program folder" >&2; exit 1; }
# So does the import, for .xlsx and .xls sources.
[ -x /usr/bin/velbo-sheetread ] || { echo "velbo-sheetread is not installed beside the program" >&2; exit 1; }
[ ! -e /usr/share/velbo/velbo-sheetread ] || { echo "velbo-sheetread left in the program folder" >&2; exit 1; }
EXEC=$(sed -n 's/^Exec=//p' /usr/share/applications/org.velbo.Velbo.desktop | head -n 1)

id "$USER_NAME" >/dev/null 2>&1 || useradd -m -s /bin/bash "$USER_NAME"
HOME_DIR=$(getent passwd "$USER_NAME" | cut -d: -f6)
rm -rf "$HOME_DIR/.config/velbo" "$HOME_DIR/.local/share/velbo"

MARK=$(mktemp /tmp/velbo-mark.XXXXXX)
sleep 1
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ XPID <&3
read -r DISPLAY_NUM <&3
export DISPLAY=":$DISPLAY_NUM"
xhost +local: >/dev/null 2>&1 || true
openbox >/dev/null 2>&1 & WMPID=$!
runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$HOME_DIR" bash -c "cd && exec $EXEC" >"$OUT/program.log" 2>&1 &
APPPID=$!
sleep 8
import -window root "$OUT/started.png"
WIN=$(xdotool search --onlyvisible --class velbo 2>/dev/null | head -n 1 || true)
[ -n "$WIN" ] || WIN=$(xwininfo -root -children | awk '/velbo/ {print $1; exit}')
[ -n "$WIN" ] || { echo "no window of the program" >&2; exit 1; }
xprop -id "$WIN" _NET_WM_ICON >"$OUT/window-icon.txt"
grep -q "Icon (" "$OUT/window-icon.txt" || { echo "the window shows no icon" >&2; exit 1; }
echo "window $WIN shows its icon: $(grep -c 'Icon (' "$OUT/window-icon.txt") sizes"
kill "$APPPID" 2>/dev/null || true
sleep 1
written=$(find /usr -newer "$MARK" -not -type d 2>/dev/null || true)
echo "$written" >"$OUT/written-under-usr.txt"
[ -z "$written" ] || { echo "written under /usr while it ran:" >&2; echo "$written" >&2; exit 1; }
ls "$HOME_DIR/.config/velbo" "$HOME_DIR/.local/share/velbo" | tee "$OUT/user-state.txt"
echo "nothing written under /usr; the state is in $HOME_DIR"
echo "package: $DEB"
