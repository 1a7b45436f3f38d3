#!/usr/bin/env bash
# Starts the built program under a private X server (Xvfb with a window
# manager) on a fresh copy of the program folder and a fresh home folder, and
# plays a walk: one step a line from the file given (or standard input),
# screenshots into the out folder.
#
#   scripts/walk.sh steps.txt [out-folder]
#
# Steps (real X events throughout: xdotool moves the pointer and types):
#   sleep <seconds>
#   type <text>                  types the text into the window with the focus
#   key <xdotool keys>           e.g. "key Return", "key alt+f", "key ctrl+a BackSpace"
#   click <x> <y>                left click at a screen point
#   click-on <name>              left click on the centre of a named control
#   right-click-on <name>        the same with the right button
#   double-click-on <name>       the same, two clicks
#   wait-on <name>               waits up to 10 s for a named control to show
#   focus <window title>         activates the X window whose title matches
#   wait <window title>          waits up to 10 s for such a window
#   shot <name>                  screenshot of the screen into out/<name>.png
#   windows                      the visible X windows with their titles, then
#                                the program's own list, into out/windows.txt
#   sh <command>                 runs a shell command in the walk's folder, with
#                                WALK_PROGRAM (the program folder copy),
#                                WALK_HOME (its home), WALK_OUT, WALK_SOURCE
#                                (the source folder) and, in
#                                network mode, WALK_SERVER (host:port) set,
#                                e.g. to damage a file the walk goes on to open
#   restart                      ends the program (unless it has ended) and
#                                starts it again on the same folders, as the
#                                next start of an operator
#   # ...                        a comment
# A named control is found by the program's walk agent (app/WalkAgent.h):
# its object name ("cmdOK", "tbrTop"), its caption or text with or without
# the access key ("确定", "确定(&Y)", "文件(&F)", "帐套管理"), a menu item
# of the menu bar or of the open menu, a tool-bar button, a tab, a cell of a
# grid or list, or a window title; the open menu, the modal dialog and the
# active window are searched first. A name not found within 10 s is a failed
# step: it is written to out/walk.log, the walk goes on, and the script ends
# with status 1.
# Window titles of "focus" and "wait" are patterns of xdotool search --name.
# VELBO_WALK_BUILT=1 starts build/program/velbo itself, as ./run.sh does (its
# state then goes to the walk's home folder, ~/.config/velbo and
# ~/.local/share/velbo), instead of the copy.
# VELBO_WALK_DATAROOT=1 runs in the data-root mode (RunInfo=1): Data/ then
# lies beside the program folder, not in it.
# VELBO_WALK_SERVER=host:port runs in network mode on that PostgreSQL server
# (user postgres, no password); VELBO_WALK_SERVER=private starts a server of
# the walk's own (scripts/pg-cluster.sh) and adds two steps:
#   server-stop                  the server goes away (its data stays)
#   server-start                 it comes back on the same port
# VELBO_WALK_IM=fcitx5 types through a real input method: a session bus and
# fcitx5 start in the private X session, with a profile in the fresh home
# that holds the US keyboard and pinyin (ctrl+space switches to pinyin), and
# the program starts with QT_IM_MODULE=fcitx. fcitx5's log is out/fcitx5.log.
#
# Main road of a first start (README, "Walking the program"):
#   sleep 2
#   key Return                   # accept creating the first set
#   click-on txtName
#   type 演示帐套
#   click-on 确定                # the new set
#   click-on 演示帐套            # the account-set list: pick it
#   click-on 确定
#   click-on cmdOK               # log in as Admin, empty password
#   shot main
# scripts/walks/ holds walks to play as they stand (first-start.txt, language.txt).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
STEPS=${1:--}
OUT=${2:-$ROOT/build/walk}

need=()
tools=(xvfb xdotool imagemagick openbox socat)
IM=${VELBO_WALK_IM:-}
case "$IM" in
  "") ;;
  fcitx5) tools+=(fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 dbus-x11) ;;
  *) echo "unknown input method: VELBO_WALK_IM=$IM (fcitx5 is known)" >&2; exit 2 ;;
esac
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages; install them as root with: apt-get install --no-install-recommends ${need[*]}" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/velbo-walk.XXXXXX)
cp -r "$ROOT/build/program" "$WORK/program"
rm -f "$WORK/program/.build-output" # the copy is a portable folder: its state stays in it
if [ "${VELBO_WALK_DATAROOT:-0}" = 1 ]; then
  mv "$WORK/program/Data" "$WORK/Data"
  sed -i 's/^RunInfo=.*/RunInfo=1/' "$WORK/program/SysInfo.ini"
fi
PGDIR=""
server=""
if [ -n "${VELBO_WALK_SERVER:-}" ]; then
  server=$VELBO_WALK_SERVER
  if [ "$server" = private ]; then
    PGDIR=$(mktemp -d /tmp/velbo-walk-pg.XXXXXX) # the server user must reach it
    "$ROOT/scripts/pg-cluster.sh" start "$PGDIR" >/dev/null
    server="127.0.0.1:$(cat "$PGDIR/port")"
  fi
  sed -i -e 's/^DBType=.*/DBType=1/' -e "s/^DBSource=.*/DBSource=$server/" \
      -e 's/^DBUser=.*/DBUser=postgres/' -e 's/^DBPwd=.*/DBPwd=/' "$WORK/program/SysInfo.ini"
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
DBUSPID="" IMPID=""
if [ "$IM" = fcitx5 ]; then
  # The profile: the US keyboard first, pinyin second, ctrl+space between them.
  mkdir -p "$HOME/.config/fcitx5"
  cat >"$HOME/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
  eval "$(dbus-launch --sh-syntax)"
  DBUSPID=$DBUS_SESSION_BUS_PID
  # In the foreground of a background job rather than with -d, so that the
  # walk holds its process id and ends it.
  fcitx5 --replace >"$OUT/fcitx5.log" 2>&1 &
  IMPID=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q true && break
    sleep 0.2
  done
  sleep 1
  export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx
fi
export VELBO_WALK_AGENT="$WORK/agent.sock"
APID=""
runs=0
start_program() {
  runs=$((runs + 1))
  local log="$OUT/program.log"
  [ $runs -gt 1 ] && log="$OUT/program.$runs.log"
  if [ "${VELBO_WALK_BUILT:-0}" = 1 ]; then
    "$ROOT/build/program/velbo" >"$log" 2>&1 & # in place, as ./run.sh starts it
  else
    "$WORK/program/velbo" >"$log" 2>&1 &
  fi
  APID=$!
}
stop_program() {
  [ -n "$APID" ] || return 0
  kill -0 "$APID" 2>/dev/null && kill "$APID" 2>/dev/null
  wait "$APID" 2>/dev/null || true
  APID=""
}
cleanup() {
  stop_program
  if [ -n "$IMPID" ]; then kill "$IMPID" 2>/dev/null || true; wait "$IMPID" 2>/dev/null || true; fi
  if [ -n "$DBUSPID" ]; then kill "$DBUSPID" 2>/dev/null || true; fi
  kill $WMPID $XPID 2>/dev/null || true
  [ -n "$PGDIR" ] && "$ROOT/scripts/pg-cluster.sh" stop "$PGDIR"
  rm -rf "$WORK"
}
trap cleanup EXIT
: >"$OUT/walk.log"
failed=0
fail() { echo "step $stepno ($line): $*" | tee -a "$OUT/walk.log" >&2; failed=1; }

# One question to the walk agent; its answer on standard output.
ask() { printf '%s\n' "$*" | socat -t 5 -T 5 - "UNIX-CONNECT:$VELBO_WALK_AGENT" 2>/dev/null || true; }
# The screen point of a named control, waiting up to 10 s for it to show.
where() {
  local answer=""
  for _ in $(seq 50); do
    answer=$(ask "where $*")
    if [[ "$answer" =~ ^-?[0-9]+\ -?[0-9]+$ ]]; then echo "$answer"; return 0; fi
    sleep 0.2
  done
  return 1
}
click_on() {
  local button=$1 repeat=$2; shift 2
  local at
  if at=$(where "$*"); then
    set -- $at
    xdotool mousemove --sync "$1" "$2" click --repeat "$repeat" --delay 120 "$button"
  else
    fail "no control named \"${*}\""
  fi
}

start_program
sleep 2

stepno=0
set -f # a step's words are taken as they stand, never as file patterns
while IFS= read -r line || [ -n "$line" ]; do
  stepno=$((stepno + 1))
  set -- $line
  [ $# -eq 0 ] && continue
  cmd=$1; shift
  case "$cmd" in
    \#*) ;;
    sleep) sleep "$1" ;;
    type) xdotool type --delay 60 -- "$*" ;;
    key) xdotool key --delay 80 "$@" ;;
    click) xdotool mousemove "$1" "$2" click 1 ;;
    click-on) click_on 1 1 "$@" ;;
    right-click-on) click_on 3 1 "$@" ;;
    double-click-on) click_on 1 2 "$@" ;;
    wait-on) where "$@" >/dev/null || fail "no control named \"$*\"" ;;
    focus) w=$(xdotool search --onlyvisible --name -- "$*" 2>/dev/null | tail -1 || true)
           if [ -n "$w" ]; then xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
           else fail "no window titled \"$*\""; fi ;;
    restart) for _ in $(seq 20); do kill -0 "$APID" 2>/dev/null || break; sleep 0.2; done
             stop_program; start_program; sleep 2 ;;
    sh) (cd "$WORK" && WALK_PROGRAM="$WORK/program" WALK_HOME="$HOME" WALK_OUT="$OUT" WALK_SERVER="$server" WALK_SOURCE="$ROOT" bash -c "$*") \
          || fail "the command failed" ;;
    shot) import -window root "$OUT/$1.png" ;;
    server-stop|server-start)
          if [ -z "$PGDIR" ]; then fail "no server of the walk's own (VELBO_WALK_SERVER=private)"
          elif [ "$cmd" = server-stop ]; then "$ROOT/scripts/pg-cluster.sh" pause "$PGDIR"
          else "$ROOT/scripts/pg-cluster.sh" resume "$PGDIR"; fi ;;
    wait) found=0
          for _ in $(seq 50); do xdotool search --onlyvisible --name -- "$*" >/dev/null 2>&1 && { found=1; break; }; sleep 0.2; done
          [ $found = 1 ] || fail "no window titled \"$*\"" ;;
    windows) { for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
                 echo "$w $(xdotool getwindowname "$w")"; done
               echo "-- the program's windows (active or -, name, title):"
               ask windows; } >"$OUT/windows.txt" ;;
    *) echo "unknown step: $cmd" >&2; exit 2 ;;
  esac
  sleep 0.3
done < <(if [ "$STEPS" = "-" ]; then cat; else cat "$STEPS"; fi)
echo "walk done: $OUT"
exit $failed
