#!/usr/bin/env bash
# A dialog preview on a real X server (Xvfb): the system-modal Enter Password template shows
# above another client's full-screen window, takes the text typed through the server, and
# ends on Enter (the preview reports what its edits hold and exits with 0).
set -u
orvfal=$1
width=800
height=600
work=$(mktemp -d /tmp/orvfal-xvfb-XXXXXX)
xvfb_pid=
cover_pid=
preview_pid=
cleanup() {
  [ -n "$preview_pid" ] && kill "$preview_pid" 2>/dev/null
  [ -n "$cover_pid" ] && kill "$cover_pid" 2>/dev/null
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

# Another client's window over the whole screen.
xlogo -geometry "${width}x${height}+0+0" >/dev/null 2>&1 &
cover_pid=$!
for _ in $(seq 100); do
  xwininfo -root -children 2>/dev/null | grep -q "${width}x${height}+0+0" && break
  sleep 0.1
done
xwininfo -root -children 2>/dev/null | grep -q "${width}x${height}+0+0" ||
  fail "no full-screen window to cover the screen"

"$orvfal" --show-dialog 2001 >"$work/orvfal.log" 2>&1 &
preview_pid=$!
top=
for _ in $(seq 100); do
  # Children are listed top first.
  top=$(xwininfo -root -children 2>/dev/null | grep -E '^ +0x[0-9a-f]+ ' | head -1)
  echo "$top" | grep -q '"Enter Password"' && break
  kill -0 "$preview_pid" 2>/dev/null || fail "orvfal ended before its dialog appeared"
  sleep 0.1
done
echo "$top" | grep -q '"Enter Password"' || fail "the dialog is not on top: $top"

xdotool type --delay 20 "grain7"
xdotool key Return
for _ in $(seq 100); do kill -0 "$preview_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$preview_pid" 2>/dev/null && fail "Enter did not end the dialog"
wait "$preview_pid"
status=$?
preview_pid=
[ "$status" = 0 ] || fail "exit code $status, not 0"
grep -q "^edit 107: grain7$" "$work/orvfal.log" || fail "the typed text did not reach the edit"
echo "ok: the dialog showed above a full-screen window, took the typed text, ended on Enter"
