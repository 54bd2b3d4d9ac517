#!/usr/bin/env bash
# Outputs on headless sway: a second output, and a first one at scale 2. The saver on the
# output --output names covers it pixel for pixel with sand while the other is black, and a key
# ends it; on the scaled output the configuration dialog is shown magnified twice.
set -u
orvfal=$1
probe=$2
work=$(mktemp -d /tmp/orvfal-sway-XXXXXX)
sway_pid=
run_pid=
pointer_pid=
cleanup() {
  [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  echo "--- outputs:"; swaymsg -t get_outputs 2>/dev/null | jq -c '.[] | [.name, .rect, .scale]'
  exit 1
}

. "$(dirname "$0")/sway_lib.sh"
start_sway 1920 1080
command -v jq >/dev/null || fail "jq is missing"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
export SWAYSOCK
swaymsg output HEADLESS-1 scale 2 >/dev/null || fail "cannot scale the output"
swaymsg create_output >/dev/null || fail "cannot add an output"
swaymsg output HEADLESS-2 resolution 1280x720 position 960 0 >/dev/null || fail "no second output"
for _ in $(seq 50); do
  [ "$(swaymsg -t get_outputs | jq length)" = 2 ] && break
  sleep 0.1
done
sleep 0.5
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
mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nDensity2=25\nDensity3=25\nDensity4=25\nEraseBackground=1\n' \
  >"$work/windows/control.ini"
ended() { # ended CODE WHAT
  for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$run_pid" 2>/dev/null && fail "$2 did not end the run"
  wait "$run_pid"
  local status=$?
  run_pid=
  [ "$status" = "$1" ] || fail "exit code $status after $2, not $1"
}
# covered OUTPUT WIDTH HEIGHT: erased, with sand in every quarter of that output's picture
# (within 10 s).
covered() {
  local quarter n why=
  for _ in $(seq 50); do
    grim -t ppm -o "$1" "$work/$1.ppm" || fail "no picture of $1"
    why=
    n=$("$probe" count "$work/$1.ppm" 000000)
    [ "$n" -gt $(($2 * $3 / 2)) ] || why="$1 is not erased"
    for quarter in "0 0" "$(($2 / 2)) 0" "0 $(($3 / 2))" "$(($2 / 2)) $(($3 / 2))"; do
      n=$("$probe" lit "$work/$1.ppm" $quarter $(($2 / 2)) $(($3 / 2)))
      [ "$n" -gt 30 ] || why="$1: only $n grains in the quarter at $quarter"
    done
    [ -z "$why" ] && return 0
    sleep 0.2
  done
  fail "$why"
}
# black OUTPUT PIXELS: all black but for the pointer, which the compositor draws until the
# pointer first moves over the cover (the cover hides it from then on).
black() {
  grim -t ppm -o "$1" "$work/$1.ppm" || fail "no picture of $1"
  local n
  n=$("$probe" count "$work/$1.ppm" 000000)
  [ "$n" -ge $(($2 - 64 * 64)) ] || fail "$1 has $n black pixels of $2: not covered in black"
}

for chosen in HEADLESS-1 HEADLESS-2; do
  "$orvfal" --windows-dir "$work/windows" --output "$chosen" /s >"$work/orvfal.log" 2>&1 &
  run_pid=$!
  if [ "$chosen" = HEADLESS-1 ]; then
    covered HEADLESS-1 1920 1080
    black HEADLESS-2 $((1280 * 720))
  else
    covered HEADLESS-2 1280 720
    black HEADLESS-1 $((1920 * 1080))
  fi
  if [ "$chosen" = HEADLESS-1 ]; then
    wtype -s 100 x
    ended 0 "a key on the saver over $chosen"
    echo "ok: the saver covers $chosen, the other output is black, a key ends it"
  else
    # The pointer moving over the other output's black cover is the user too.
    for at in "100 100" "200 150" "300 200" "400 250"; do pointer move $at; sleep 0.2; done
    ended 0 "the pointer moving over the black output"
    echo "ok: the saver covers $chosen, the other output is black, the pointer over it ends it"
  fi
done

"$orvfal" --windows-dir "$work/windows" --output nowhere /s >"$work/orvfal.log" 2>&1 &
run_pid=$!
ended 2 "an output that does not exist"
grep -q 'no output "nowhere"' "$work/orvfal.log" || fail "no word of the missing output"

# The dialog on the output at scale 2: its 317x433 pixels are 317x433 of the output's scaled
# units, each of the dialog's pixels 2x2 real ones.
swaymsg focus output HEADLESS-1 >/dev/null
"$orvfal" --windows-dir "$work/windows" /c >"$work/orvfal.log" 2>&1 &
run_pid=$!
rect=
for _ in $(seq 100); do
  rect=$(swaymsg -t get_tree | jq -r '.. | objects | select(.name? == "Orv Grainfall" and .visible? == true) | "\(.rect.width)x\(.rect.height)"' | head -n1)
  [ -n "$rect" ] && break
  sleep 0.1
done
[ "$rect" = 317x433 ] || fail "the dialog is ${rect:-not shown}, not 317x433 scaled units"
sleep 0.5
grim -t ppm -o HEADLESS-1 "$work/dialog.ppm"
face=$("$probe" count "$work/dialog.ppm" ffffff)
[ "$face" -gt $((317 * 433 * 4 / 3)) ] || fail "only $face pixels of its white face: the dialog is not magnified"
wtype -s 100 -k Escape
ended 1 "Escape"
echo "ok: the dialog on the output at scale 2 is magnified twice"
