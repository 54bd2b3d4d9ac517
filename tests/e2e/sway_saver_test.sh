#!/usr/bin/env bash
# The saver on a headless Wayland compositor (sway): its overlay surface covers the output,
# the sand falls, a key ends it with exit code 0; over a native window (the desktop) the sand
# falls on a picture of that window.
set -u
orvfal=$1
probe=$2
width=1920
height=1080
work=$(mktemp -d /tmp/orvfal-sway-XXXXXX)
sway_pid=
saver_pid=
window_pid=
pointer_pid=
cleanup() {
  [ -n "$pointer_pid" ] && kill "$pointer_pid" 2>/dev/null
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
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

shot() { grim -t ppm "$work/$1.ppm" || fail "grim failed"; }
lit() { "$probe" lit "$work/$1.ppm" "${@:2}"; }
count() { "$probe" count "$work/$1.ppm" "${@:2}"; }

# Runs the saver with these settings until its picture shows (the output's picture changes
# from what it was before); then a key ends it.
run_saver() {
  mkdir -p "$work/windows"
  printf '[ScreenSaver.Orv Grainfall]\n%s\n' "$1" >"$work/windows/control.ini"
  shot before
  "$orvfal" --windows-dir "$work/windows" "${@:2}" /s >"$work/orvfal.log" 2>&1 &
  saver_pid=$!
  for _ in $(seq 100); do
    shot now
    cmp -s "$work/before.ppm" "$work/now.ppm" || break
    sleep 0.1
  done
  sleep 1.5 # the sand spreads
  kill -0 "$saver_pid" 2>/dev/null || fail "orvfal ended without input"
}

end_saver() {
  wtype -s 100 x
  for _ in $(seq 100); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$saver_pid" 2>/dev/null && fail "the key did not end the saver"
  wait "$saver_pid"
  local status=$?
  saver_pid=
  [ "$status" = 0 ] || fail "exit code $status after a key, not 0"
}

# On the empty desktop, erasing it: black with sand in every quarter of the output.
run_saver $'Density1=25\nSpeed1=5\nDensity2=25\nDensity3=25\nDensity4=25\nEraseBackground=1'
# Two pictures half a second apart differ once the sand falls.
moving=
for _ in $(seq 20); do
  shot a
  sleep 0.5
  shot b
  cmp -s "$work/a.ppm" "$work/b.ppm" || { moving=1; break; }
done
[ -n "$moving" ] || fail "the picture does not change: no sand falls"
# Sand in every quarter of the output (within 10 s).
why=x
for _ in $(seq 50); do
  why=
  for quarter in "0 0" "$((width / 2)) 0" "0 $((height / 2))" "$((width / 2)) $((height / 2))"; do
    n=$(lit b $quarter $((width / 2)) $((height / 2)))
    [ "$n" -gt 50 ] || why="only $n grains in the quarter at $quarter: the saver does not cover it"
  done
  [ -z "$why" ] && break
  sleep 0.2
  shot b
done
[ -z "$why" ] || fail "$why"
n=$(count b 000000)
[ "$n" -gt $((width * height / 2)) ] || fail "only $n black pixels: the desktop was not erased"
end_saver
echo "ok: the output covered, sand falling, a key ends it with exit code 0"

# --pixel-size 4: the module's screen is the output's divided by 4, every pixel of it a block of
# 4x4 real ones.
run_saver $'Density1=25\nSpeed1=5\nEraseBackground=1' --pixel-size 4
shot big
n=$("$probe" blocks "$work/big.ppm" 4)
[ "$n" = 0 ] || fail "$n blocks of 4x4 pixels are not of one colour with --pixel-size 4"
n=$(lit big $((width / 2)) $((height / 2)) $((width / 2)) $((height / 2)))
[ "$n" -gt 50 ] || fail "only $n grains in the bottom right quarter: --pixel-size 4 does not cover the output"
[ "$(count big 000000)" -gt $((width * height / 2)) ] || fail "the output is not erased with --pixel-size 4"
end_saver
echo "ok: --pixel-size 4 shows each of the module's pixels as 4x4 real ones"

# The pointer: a move of a pixel or two is no user, one of more ends the saver.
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
pointer move 600 400
run_saver $'Density1=25\nSpeed1=5\nEraseBackground=1'
pointer move 601 400
pointer move 602 401
sleep 0.5
kill -0 "$saver_pid" 2>/dev/null || fail "a move of two pixels ended the saver"
for at in "640 420" "680 440" "720 460"; do pointer move $at; sleep 0.2; done
for _ in $(seq 50); do kill -0 "$saver_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$saver_pid" 2>/dev/null && fail "moves of 40 pixels and more did not end the saver"
wait "$saver_pid"
status=$?
saver_pid=
[ "$status" = 0 ] || fail "exit code $status after the pointer moved, not 0"
echo "ok: two pixels of movement keep the saver, forty end it with exit code 0"

# Over a native window: the captured desktop stays under the sand.
"$probe" window 336699 >"$work/window.log" 2>&1 &
window_pid=$!
for _ in $(seq 50); do shot desk; [ "$(count desk 336699)" -gt $((width * height / 2)) ] && break; sleep 0.1; done
[ "$(count desk 336699)" -gt $((width * height / 2)) ] || fail "the native window does not show"
run_saver $'Density1=25\nSpeed1=5\nEraseBackground=0'
moving=
for _ in $(seq 20); do
  shot c
  sleep 0.5
  shot d
  cmp -s "$work/c.ppm" "$work/d.ppm" || { moving=1; break; }
done
[ -n "$moving" ] || fail "the picture over the desktop does not change"
n=$(count d 336699)
[ "$n" -gt $((width * height / 2)) ] || fail "only $n pixels of the desktop under the sand"
[ "$(lit d)" -gt "$n" ] || fail "no sand over the desktop"
grep -q "screencopy\|black" "$work/orvfal.log" && fail "the desktop was not captured"
end_saver
echo "ok: the captured desktop under the sand"
