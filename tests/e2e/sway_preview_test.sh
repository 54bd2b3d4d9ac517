#!/usr/bin/env bash
# The preview and the ends a run is forced to on headless sway: --preview WxH is an ordinary
# window of that size with the sand in it, which closing ends with exit code 0; a signal ends a
# saver with exit code 3, and so does the compositor's end, with one line saying so.
set -u
orvfal=$1
probe=$2
width=1280
height=720
work=$(mktemp -d /tmp/orvfal-sway-XXXXXX)
sway_pid=
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/sway_lib.sh"
start_sway "$width" "$height"
command -v jq >/dev/null || fail "jq is missing"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
export SWAYSOCK
mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nEraseBackground=1\n' \
  >"$work/windows/control.ini"
ended() { # ended CODE WHAT
  for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$run_pid" 2>/dev/null && fail "$2 did not end the run"
  wait "$run_pid"
  local status=$?
  run_pid=
  [ "$status" = "$1" ] || fail "exit code $status after $2, not $1"
}

"$orvfal" --windows-dir "$work/windows" --preview 320x240 /s >"$work/orvfal.log" 2>&1 &
run_pid=$!
rect=
for _ in $(seq 100); do
  rect=$(swaymsg -t get_tree | jq -r '.. | objects | select(.name? == "Orv Grainfall" and .visible? == true) | "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"' | head -n1)
  [ -n "$rect" ] && break
  sleep 0.1
done
[ -n "$rect" ] || fail "no preview window"
read -r x y w h <<<"$rect"
[ "$w" = 320 ] && [ "$h" = 240 ] || fail "the preview is ${w}x${h}, not 320x240"
n=0
for _ in $(seq 50); do
  grim -t ppm "$work/a.ppm"
  n=$("$probe" lit "$work/a.ppm" "$x" "$y" "$w" "$h")
  [ "$n" -gt 20 ] && break
  sleep 0.2
done
sleep 0.5
grim -t ppm "$work/b.ppm"
[ "$n" -gt 20 ] || fail "no sand in the preview ($n lit pixels)"
cmp -s "$work/a.ppm" "$work/b.ppm" && fail "the preview's sand does not move"
swaymsg '[title="^Orv Grainfall$"] kill' >/dev/null
ended 0 "closing the preview"
echo "ok: the preview is a 320x240 window with sand, closing it ends with exit code 0"

"$orvfal" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
run_pid=$!
sleep 1.5
kill -TERM "$run_pid"
ended 3 "SIGTERM"
echo "ok: a signal ends the saver with exit code 3"

"$orvfal" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
run_pid=$!
sleep 1.5
kill "$sway_pid"
wait "$sway_pid" 2>/dev/null
sway_pid=
ended 3 "the compositor's end"
[ "$(wc -l <"$work/orvfal.log")" = 1 ] && grep -q "Wayland" "$work/orvfal.log" ||
  fail "not one line about the lost connection"
echo "ok: a lost compositor ends the saver with exit code 3 and one line: $(cat "$work/orvfal.log")"
