#!/usr/bin/env bash
# How fast a protected saver shows its Enter Password dialog under Xvfb, and how much CPU it
# uses while the dialog is up: starts its own Xvfb and the saver with four dense sands, then
# bench_password_dialog presses keys through XTest and watches the screen.
#
#   bench/x11/password_dialog.sh [--build DIR] [--size WxH] [--rounds N]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../../build"
size=1920x1080
rounds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "password_dialog.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
driver="$build/bench/x11/bench_password_dialog"
saver="$build/orvfal"
[ -x "$driver" ] && [ -x "$saver" ] || { echo "password_dialog.sh: build orvfal and bench_password_dialog first" >&2; exit 2; }

work="$(mktemp -d)"
fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
saver_pid=
trap '[ -n "$saver_pid" ] && kill $saver_pid 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r number <"$fifo"
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$work"

mkdir "$work/windows"
# No password stored: the bench only opens and cancels the dialog.
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nDensity2=25\nDensity3=25\nDensity4=25\nEraseBackground=1\nPWProtected=1\n' \
  >"$work/windows/control.ini"
"$saver" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
saver_pid=$!
"$driver" "$saver_pid" "$rounds"
