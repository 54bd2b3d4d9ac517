#!/usr/bin/env bash
# CPU seconds of the saver on Wayland and of the compositor showing it, beside the plain
# whole-buffer client (bench_wayland_whole, 20,000 pixels every 25 ms): a headless sway at
# 1920x1080 of its own, the plain client and the saver (four sands of density 25 and speed 5 on
# a black field) alternating, each for S seconds and ended with SIGTERM; N rounds, then the
# medians. Each figure is the process's own CPU over the run, and the compositor's over the
# same time.
#
#   bench/wayland/measure.sh [--build DIR] [--seconds S] [--repeat N]
set -uo pipefail # (sway_lib.sh polls with commands that fail until ready)

here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../../build"
seconds=20
repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
orvfal="$build/orvfal"
plain="$build/bench/wayland/bench_wayland_whole"
[ -x "$orvfal" ] && [ -x "$plain" ] || { echo "measure.sh: build $orvfal and $plain first" >&2; exit 2; }

work=$(mktemp -d /tmp/orvfal-measure-XXXXXX)
sway_pid=
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "measure.sh: $*" >&2; exit 1; }
. "$here/../../tests/e2e/sway_lib.sh"
start_sway 1920 1080

ticks=$(getconf CLK_TCK)
cpu() { awk -v t="$ticks" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$1/stat"; }
mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nDensity2=25\nSpeed2=5\nDensity3=25\nSpeed3=5\nDensity4=25\nSpeed4=5\nEraseBackground=1\n' \
  >"$work/windows/control.ini"

# run NAME COMMAND...: one run; appends "client compositor" to $work/NAME.
run() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  run_pid=$!
  sleep 1 # started and showing
  local s0 c0 c1 s1
  s0=$(cpu "$sway_pid")
  c0=$(cpu "$run_pid")
  sleep "$seconds"
  c1=$(cpu "$run_pid")
  s1=$(cpu "$sway_pid")
  kill -TERM "$run_pid"
  wait "$run_pid" 2>/dev/null || true
  run_pid=
  echo "$(echo "$c1 - $c0" | bc) $(echo "$s1 - $s0" | bc)" >>"$work/$name"
  printf '%-8s client %6s s  compositor %6s s\n' "$name" "$(echo "$c1 - $c0" | bc)" "$(echo "$s1 - $s0" | bc)"
}

echo "CPU seconds over $seconds s at 1920x1080 (headless sway, pixman):"
for _ in $(seq "$repeat"); do
  run plain "$plain" 20000
  run saver "$orvfal" --windows-dir "$work/windows" /s
done
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
echo "medians:"
for name in plain saver; do
  printf '%-8s client %6s s  compositor %6s s\n' "$name" \
    "$(cut -d' ' -f1 "$work/$name" | median)" "$(cut -d' ' -f2 "$work/$name" | median)"
done
