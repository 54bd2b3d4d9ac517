#!/usr/bin/env bash
# What --record costs: the saver's peak resident memory and CPU over a run of SECONDS at
# WIDTHxHEIGHT, without and with a recording, and the file's size; on the headless display
# (virtual time) and on a private Xvfb (real time, ended by SIGTERM).
#   measure_record.sh ORVFAL [SECONDS=60] [WIDTH=1920] [HEIGHT=1080] [RECORD OPTIONS...]
set -euo pipefail
orvfal=$1 seconds=${2:-60} width=${3:-1920} height=${4:-1080}
shift $(( $# < 4 ? $# : 4 ))
extra=("$@")
work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "measure_record: $*" >&2; exit 1; }
mkdir -p "$work/windows"
# Four dense sands over the desktop: the most a frame can change.
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nDensity2=25\nDensity3=25\nDensity4=25\nEraseBackground=0\n' \
  > "$work/windows/control.ini"

# report LABEL TIMEFILE [FILE]
report() {
  local rss cpu size=-
  rss=$(awk -F': ' '/Maximum resident/ {print $2}' "$2")
  cpu=$(awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} END {print u + s}' "$2")
  [ -z "${3:-}" ] || size=$(stat -c %s "$3")
  printf '%-34s peak RSS %7d KB   CPU %7.2f s   file %s bytes\n' "$1" "$rss" "$cpu" "$size"
}

headless() {
  /usr/bin/time -v -o "$work/time" "$orvfal" --headless --windows-dir "$work/windows" \
    --size "${width}x${height}" --max-time $((seconds * 1000)) "$@" /s > /dev/null 2>&1 || true
}
headless
report "headless, no recording" "$work/time"
headless --record "$work/h.webp" "${extra[@]}"
report "headless, --record ${extra[*]}" "$work/time" "$work/h.webp"

. "$(dirname "$0")/../../tests/e2e/xvfb_lib.sh"
start_xvfb "$width" "$height"
# time(1) measures the whole run, the end's writing of the last frame included; the program's own
# process id (the shell's, which execs it) is the one the signal goes to.
x11() {
  /usr/bin/time -v -o "$work/time" bash -c 'echo $$ > "$0/pid"; exec "$@"' "$work" \
    "$orvfal" --windows-dir "$work/windows" "$@" /s > "$work/x11.log" 2>&1 &
  local timer=$!
  sleep "$seconds"
  local pid
  pid=$(cat "$work/pid")
  kill -0 "$pid" 2>/dev/null || fail "the X11 run ended early: $(cat "$work/x11.log")"
  kill -TERM "$pid"
  wait "$timer" || true
}
x11
report "X11, no recording" "$work/time"
x11 --record "$work/x.webp" "${extra[@]}"
report "X11, --record ${extra[*]}" "$work/time" "$work/x.webp"
frames=$(grep -oa ANMF "$work/x.webp" | wc -l)
echo "X11 recording: $frames frames in $seconds s"
