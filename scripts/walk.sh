#!/usr/bin/env bash
# Starts the built program under a private X server (Xvfb with a window
# manager) on a fresh copy of the program folder, and plays a walk: one step
# a line from the file given (or standard input), screenshots into the out
# folder.
#
#   scripts/walk.sh steps.txt [out-folder]
#
# Steps:  sleep <seconds>        type <text>           key <xdotool keys>
#         click <x> <y>          shot <name>           windows
#         wait <window name>     (up to 10 s for a window whose name matches)
# "windows" lists the visible windows with their names into out/windows.txt.
# VELBO_WALK_DATAROOT=1 runs in the data-root mode (RunInfo=1): Data/ then
# lies beside the program folder, not in it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STEPS=${1:--}
OUT=${2:-$ROOT/build/walk}

need=()
for p in xvfb xdotool imagemagick openbox; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/velbo-walk.XXXXXX)
cp -r "$ROOT/build/program" "$WORK/program"
if [ "${VELBO_WALK_DATAROOT:-0}" = 1 ]; then
  mv "$WORK/program/Data" "$WORK/Data"
  sed -i 's/^RunInfo=.*/RunInfo=1/' "$WORK/program/SysInfo.ini"
fi
export HOME="$WORK/home"; mkdir -p "$HOME"
export VELBO_REGISTRY_FILE="$HOME/registry.ini" VELBO_DRIVE_ROOT="$HOME"

# Xvfb picks a free display number itself, so several walks can run at once.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ XPID <&3
read -r DISPLAY_NO <&3
export DISPLAY=:$DISPLAY_NO
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
WMPID=$!
sleep 0.5
"$WORK/program/velbo" >"$OUT/program.log" 2>&1 &
APID=$!
cleanup() { kill $APID $WMPID $XPID 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
sleep 2

while IFS= read -r line || [ -n "$line" ]; do
  set -- $line
  [ $# -eq 0 ] && continue
  cmd=$1; shift
  case "$cmd" in
    \#*) ;;
    sleep) sleep "$1" ;;
    type) xdotool type --delay 60 -- "$*" ;;
    key) xdotool key --delay 80 "$@" ;;
    click) xdotool mousemove "$1" "$2" click 1 ;;
    shot) import -window root "$OUT/$1.png" ;;
    wait) for _ in $(seq 50); do xdotool search --onlyvisible --name "$*" >/dev/null 2>&1 && break; sleep 0.2; done ;;
    windows) for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
               echo "$w $(xdotool getwindowname "$w")"; done >"$OUT/windows.txt" ;;
    *) echo "unknown step: $cmd" >&2; exit 2 ;;
  esac
  sleep 0.3
done < <(if [ "$STEPS" = "-" ]; then cat; else cat "$STEPS"; fi)
echo "walk done: $OUT"
