#!/usr/bin/env bash
# Configuration mode on a real X server (Xvfb), driven through the server with xdotool as a
# user drives it: a density typed, another stepped with its arrow, a colour picked in the
# chooser, OK. Then the saver runs on the same server with what was stored, and the screen
# shows sand of the picked colour.
set -u
orvfal=$1
width=800
height=600
work=$(mktemp -d /tmp/orvfal-xvfb-configure-XXXXXX)
xvfb_pid=
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- control.ini:"; cat "$work/windows/control.ini" 2>/dev/null
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb "$width" "$height"

# The X window titled exactly $1, once it is there.
window_named() {
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# Waits until no X window is titled exactly $1; false when one still is.
window_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

# A click at a point of a window, in pixels from its top left corner.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}

mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nEraseBackground=1\nDensity3=0\nDensity4=0\n' \
  >"$work/windows/control.ini"
"$orvfal" --windows-dir "$work/windows" /c >"$work/orvfal.log" 2>&1 &
run_pid=$!
dialog=$(window_named "Orv Grainfall")
[ -n "$dialog" ] || fail "the configuration dialog did not come up"

# Points of the dialog's window (template positions in the dialog's font).
click_in "$dialog" 44 73    # 1st Sand's Density field: the focus, its number selected
xdotool type 4
sleep 0.2
click_in "$dialog" 178 68   # 2nd Sand's Density: the up arrow, once
click_in "$dialog" 64 143   # 1st Sand's Color...
chooser=$(window_named "Color")
[ -n "$chooser" ] || fail "the colour chooser did not come up"
xdotool key Right space Return # the box beside the sand's colour, chosen and confirmed
window_gone "Color" || fail "the colour chooser did not close"
click_in "$dialog" 269 44   # OK

for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$run_pid" 2>/dev/null && fail "the dialog did not end on OK"
wait "$run_pid"
status=$?
run_pid=
[ "$status" = 1 ] || fail "configuration mode ended with $status, not 1"
ini="$work/windows/control.ini"
grep -qx 'Density1=4' "$ini" || fail "the typed density was not stored"
grep -qx 'Density2=13' "$ini" || fail "the arrow's step was not stored"
colour=$(sed -n 's/^Color1=//p' "$ini")
[ -n "$colour" ] && [ "$colour" != 0 ] || fail "the picked colour was not stored"

# The saver with those settings: sand 1 in the picked colour on black.
"$orvfal" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
run_pid=$!
for _ in $(seq 100); do
  xwininfo -root -children 2>/dev/null | grep -q "${width}x${height}+0+0" && break
  kill -0 "$run_pid" 2>/dev/null || fail "the saver ended before its window appeared"
  sleep 0.1
done
sleep 2
xwd -root -silent >"$work/screen.xwd" || fail "no picture of the screen"
# The picture's pixels, 32 bits each in the server's order, follow the header and its colour
# map; a COLORREF's red is its low byte, a pixel's its third.
header=$((16#$(od -An -tx1 -N4 "$work/screen.xwd" | tr -d ' \n')))
ncolors=$((16#$(od -An -tx1 -j76 -N4 "$work/screen.xwd" | tr -d ' \n')))
pixel=$(printf '%06x' $(( ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF) )))
count=$(tail -c +$((header + ncolors * 12 + 1)) "$work/screen.xwd" | od -An -v -tx4 -w4 |
  grep -c "^ 00$pixel\$")
[ "$count" -gt 100 ] || fail "only $count pixels of the picked colour #$pixel on the screen"
xdotool key space
for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
wait "$run_pid"
status=$?
run_pid=
[ "$status" = 0 ] || fail "the saver ended with $status, not 0"
echo "ok: density typed and stepped, colour picked, OK stored them; the saver showed $count" \
  "pixels of #$pixel"
