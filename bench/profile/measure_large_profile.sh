#!/usr/bin/env bash
# The start of a headless saver run on a large control.ini: wall time and peak memory.
#   bench/profile/measure_large_profile.sh [--saver build/orvfal] [--megabytes 50] [--repeat 3]
# The file holds many other sections first and the saver's section last, as a control.ini that
# other programs filled over the years; the run ends at its first 100 ms of virtual time.
set -euo pipefail
saver=build/orvfal
megabytes=50
repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --saver) saver="$2"; shift 2 ;;
    --megabytes) megabytes="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
awk -v bytes=$((megabytes << 20)) 'BEGIN {
  n = 0; size = 0
  while (size < bytes) {
    line = sprintf("[Program.%d]\nSetting%d=some value of a program %d\nOther=1\n", n, n, n)
    printf "%s", line; size += length(line); n++
  }
  printf "[ScreenSaver.Orv Grainfall]\nDensity1=20\nSpeed1=7\nColor1=255\nStyle=2\n"
}' > "$work/control.ini"
# Dated back, as a file nobody changed since the last run (one changed within the last moments
# is read again on every call, in case a change hides within the file system's time steps).
touch -d '1 minute ago' "$work/control.ini"
echo "control.ini: $(stat -c %s "$work/control.ini") bytes"
for i in $(seq "$repeat"); do
  /usr/bin/time -q -f "run $i: %e s wall, %M KB peak, exit %x" \
    "$saver" --headless --windows-dir "$work" --max-time 100 /s || true
done
