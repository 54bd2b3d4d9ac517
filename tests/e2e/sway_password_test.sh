#!/usr/bin/env bash
# A password-protected saver on headless sway: a key brings the Enter Password dialog (drawn
# in the saver's picture), a wrong password the Incorrect Password dialog, the right one ends
# it with exit code 0; a native window beside it receives none of the keys typed meanwhile.
set -u
orvfal=$1
probe=$2
width=1920
height=1080
work=$(mktemp -d /tmp/orvfal-sway-XXXXXX)
sway_pid=
saver_pid=
window_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  echo "--- the native window's keys:"; cat "$work/window.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/sway_lib.sh"
start_sway "$width" "$height"

shot() { grim -t ppm "$work/$1.ppm" || fail "grim failed"; }
# The dialogs' white face in the middle of the output.
face() {
  shot face
  "$probe" count "$work/face.ppm" ffffff $((width / 2 - 300)) $((height / 2 - 200)) 600 400
}
wait_face() { # wait_face above|none
  local n=0
  for _ in $(seq 50); do
    n=$(face)
    if [ "$1" = above ]; then [ "$n" -gt 5000 ] && break; else [ "$n" -lt 100 ] && break; fi
    sleep 0.1
  done
  echo "$n"
}
alive() { kill -0 "$saver_pid" 2>/dev/null || fail "orvfal ended: $1"; }

"$probe" window 336699 >"$work/window.log" 2>&1 &
window_pid=$!
for _ in $(seq 50); do grep -q shown "$work/window.log" && break; sleep 0.1; done
grep -q shown "$work/window.log" || fail "the native window does not show"
wtype -s 100 a
for _ in $(seq 50); do grep -q "key a" "$work/window.log" && break; sleep 0.1; done
grep -q "key a" "$work/window.log" || fail "the native window does not hear keys before the saver"

mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nColor1=65280\nEraseBackground=1\nPWProtected=1\n[]\nPassword=%s\n' \
  "$("$probe" encode grain)" >"$work/windows/control.ini"
"$orvfal" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
saver_pid=$!
# Up once the native window is covered (the saver erases the desktop).
for _ in $(seq 100); do
  shot up
  [ "$("$probe" count "$work/up.ppm" 336699)" -lt $((width * height / 2)) ] && break
  sleep 0.1
done
sleep 0.5
alive "without input"
: >"$work/window.log"

wtype -s 100 x
enter=$(wait_face above)
[ "$enter" -gt 5000 ] || fail "no Enter Password dialog in the picture after a key ($enter pixels of its face)"
alive "at the first key of a protected saver"
wtype -s 100 grit
wtype -s 100 -k Return
incorrect=$enter
for _ in $(seq 50); do
  incorrect=$(face)
  [ "$incorrect" != "$enter" ] && break
  sleep 0.1
done
[ "$incorrect" -gt 5000 ] && [ "$incorrect" != "$enter" ] ||
  fail "no Incorrect Password dialog after a wrong password ($incorrect pixels of its face, $enter before)"
alive "on a wrong password"
wtype -s 100 -k Return
n=$(wait_face none)
[ "$n" -lt 100 ] || fail "the dialogs stay after the refusal ($n pixels of its face)"
sleep 0.5
alive "after the refusal"

wtype -s 100 x
[ "$(wait_face above)" -gt 5000 ] || fail "no Enter Password dialog the second time"
wtype -s 100 grain
wtype -s 100 -k Return
for _ in $(seq 50); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$saver_pid" 2>/dev/null && fail "the right password did not end the saver"
wait "$saver_pid"
status=$?
saver_pid=
[ "$status" = 0 ] || fail "exit code $status after the right password, not 0"
grep -q "^key" "$work/window.log" && fail "the native window received keys while the saver ran"
grep -q "input inhibitor\|no way to keep input" "$work/orvfal.log" && fail "input was not kept"
echo "ok: Enter Password, Incorrect Password, the right password ends it; no key reached the native window"
