#!/usr/bin/env bash
# Configuration mode on headless sway: the dialog is a toplevel of its own, Escape ends it with
# exit code 1; clicks (a virtual pointer) and typing change the settings, the colour chooser
# comes up as a toplevel too, and OK stores them in control.ini as on X11.
set -u
orvfal=$1
probe=$2
width=1920
height=1080
work=$(mktemp -d /tmp/orvfal-sway-XXXXXX)
sway_pid=
run_pid=
pointer_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- control.ini:"; cat "$work/windows/control.ini" 2>/dev/null
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/sway_lib.sh"
start_sway "$width" "$height"
command -v jq >/dev/null || fail "jq is missing"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
export SWAYSOCK
[ -n "$SWAYSOCK" ] || fail "sway has no IPC socket"

# "X Y" of the toplevel titled $1 on the output, once the compositor shows it.
window_at() {
  local at=
  for _ in $(seq 100); do
    at=$(swaymsg -t get_tree 2>/dev/null |
      jq -r --arg n "$1" '.. | objects | select(.name? == $n and .visible? == true) | "\(.rect.x) \(.rect.y)"' |
      head -n1)
    [ -n "$at" ] && break
    sleep 0.1
  done
  echo "$at"
}
window_gone() {
  for _ in $(seq 100); do
    [ -z "$(swaymsg -t get_tree | jq -r --arg n "$1" '.. | objects | select(.name? == $n) | .id')" ] &&
      return 0
    sleep 0.1
  done
  return 1
}
# The pointer: one virtual device for the whole test, driven through a pair of pipes.
mkfifo "$work/pointer.in" "$work/pointer.out"
"$probe" pointer <"$work/pointer.in" >"$work/pointer.out" &
pointer_pid=$!
exec 5>"$work/pointer.in" 6<"$work/pointer.out"
pointer() {
  echo "$*" >&5
  local answer=
  read -r -t 5 answer <&6
  [ "$answer" = done ] || fail "the virtual pointer does not answer"
}
click_in() { # click_in "X Y" x y: the window at X Y, at x y inside it
  local wx wy
  read -r wx wy <<<"$1"
  pointer move $((wx + $2)) $((wy + $3))
  pointer click
  sleep 0.3
}
# drawn "X Y": the dialog at X Y shows its white face.
drawn() {
  local wx wy n=0
  read -r wx wy <<<"$1"
  for _ in $(seq 100); do
    grim -t ppm "$work/shot.ppm"
    n=$("$probe" count "$work/shot.ppm" ffffff "$wx" "$wy" 317 433)
    [ "$n" -gt 40000 ] && return 0
    sleep 0.1
  done
  fail "the dialog at $1 is not drawn ($n pixels of its white face)"
}
finish() { # finish CODE: the run ends with exit code CODE
  for _ in $(seq 200); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$run_pid" 2>/dev/null && fail "the dialog did not end"
  wait "$run_pid"
  local status=$?
  run_pid=
  [ "$status" = "$1" ] || fail "configuration mode ended with $status, not $1"
}

mkdir -p "$work/windows"
ini="$work/windows/control.ini"
printf '[ScreenSaver.Orv Grainfall]\nEraseBackground=1\nDensity3=0\nDensity4=0\n' >"$ini"
cp "$ini" "$work/before.ini"

"$orvfal" --windows-dir "$work/windows" /c >"$work/orvfal.log" 2>&1 &
run_pid=$!
dialog=$(window_at "Orv Grainfall")
[ -n "$dialog" ] || fail "the configuration dialog did not come up as a toplevel"
wtype -s 100 -k Escape
finish 1
cmp -s "$ini" "$work/before.ini" || fail "Escape changed control.ini"
echo "ok: the dialog is a toplevel, Escape ends it with exit code 1"

"$orvfal" --windows-dir "$work/windows" /c >"$work/orvfal.log" 2>&1 &
run_pid=$!
dialog=$(window_at "Orv Grainfall")
[ -n "$dialog" ] || fail "the configuration dialog did not come up again"
drawn "$dialog"
# A drag on the caption moves the dialog: the compositor's move, as it places windows.
read -r dx dy <<<"$dialog"
pointer move $((dx + 150)) $((dy + 8))
# Held as a person holds it: the program takes the press and starts moving the window while
# the button is still down, which is when the compositor can take the drag over.
pointer press
sleep 0.3
for step in 10 20 40 60 80 100; do pointer move $((dx + 150 + step)) $((dy + 8 + step)); sleep 0.1; done
sleep 0.5
pointer release
sleep 0.3
moved=$(window_at "Orv Grainfall")
[ "$moved" != "$dialog" ] || fail "a drag on the caption did not move the dialog (still at $dialog)"
read -r mx my <<<"$moved"
[ $((mx - dx)) -gt 50 ] && [ $((my - dy)) -gt 50 ] || fail "the dialog moved from $dialog to $moved, not with the drag"
dialog=$moved
drawn "$dialog"
echo "ok: a drag on the caption moves the dialog"
click_in "$dialog" 44 73    # 1st Sand's Density field: the focus, its number selected
wtype -s 100 4
sleep 0.2
click_in "$dialog" 178 68   # 2nd Sand's Density: the up arrow, once
click_in "$dialog" 64 143   # 1st Sand's Color...
chooser=$(window_at "Color")
[ -n "$chooser" ] || fail "the colour chooser did not come up as a toplevel"
wtype -s 100 -k Right -k space -k Return # the box beside the sand's colour, chosen and confirmed
window_gone "Color" || fail "the colour chooser did not close"
# Sand Patterns: the combo box's list is a popup of the dialog, where the program put it.
click_in "$dialog" 271 346  # the list's arrow
list=$(swaymsg -t get_tree | jq -r '.. | objects | select(.name? == "") | .id' | head -n1)
[ -z "$list" ] || fail "the combo box's list is a window of its own, not a popup of the dialog"
click_in "$dialog" 203 388  # Streams, on the list below the box
click_in "$dialog" 269 44   # OK
finish 1
grep -qx 'Density1=4' "$ini" || fail "the typed density was not stored"
grep -qx 'Density2=13' "$ini" || fail "the arrow's step was not stored"
grep -qx 'Style=2' "$ini" || fail "the pattern picked from the combo box's list was not stored"
colour=$(sed -n 's/^Color1=//p' "$ini")
[ -n "$colour" ] && [ "$colour" != 0 ] || fail "the picked colour was not stored"
echo "ok: clicks and keys in the toplevels, OK stores the settings"
