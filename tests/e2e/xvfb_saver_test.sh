#!/usr/bin/env bash
# The saver on a real X server (Xvfb): it covers the whole screen with one window, and a key
# press sent through the server ends it with exit code 0, leaving the animation that --record
# made of it at real times.
set -u
orvfal=$1
width=800
height=600
work=$(mktemp -d /tmp/orvfal-xvfb-XXXXXX)
xvfb_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb "$width" "$height"

mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nEraseBackground=1\n' \
  >"$work/windows/control.ini"
"$orvfal" --windows-dir "$work/windows" --record "$work/run.webp" /s >"$work/orvfal.log" 2>&1 &
saver_pid=$!

full=0
for _ in $(seq 100); do
  if xwininfo -root -children 2>/dev/null | grep -q "${width}x${height}+0+0"; then full=1; break; fi
  kill -0 "$saver_pid" 2>/dev/null || fail "orvfal ended before its window appeared"
  sleep 0.1
done
[ "$full" = 1 ] || fail "no ${width}x${height} window at 0,0"
sleep 1
kill -0 "$saver_pid" 2>/dev/null || fail "orvfal ended without input"

xdotool key space
for _ in $(seq 100); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$saver_pid" 2>/dev/null && fail "the key press did not end the saver"
wait "$saver_pid"
status=$?
saver_pid=
[ "$status" = 0 ] || fail "exit code $status, not 0"
# More than a second of sand: frames (ANMF chunks) of it, as many as the encoder kept up with
# (a slow build under load encodes few).
[ "$(head -c 4 "$work/run.webp")" = RIFF ] || fail "--record left no WebP file"
frames=$(grep -oa ANMF "$work/run.webp" | wc -l)
[ "$frames" -ge 3 ] || fail "the recording has $frames frames, not an animation of the run"
echo "ok: full-screen window, ended by a key with exit code 0, recorded in $frames frames"
