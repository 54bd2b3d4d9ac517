#!/usr/bin/env bash
# CPU seconds of a full-screen window that changes N scattered pixels every 25 ms, and of the
# X server drawing them, over a fixed time, for each way of presenting (changed pixels only,
# and whole frames for comparison). Runs its own Xvfb at 1920x1080. Method "none" runs the
# same window without presenting: the driver's own share of the program's CPU.
#
#   bench/x11/measure.sh [--build DIR] [--seconds S] [--pixels "N ..."]
#                        [--methods "none changed tiles whole"] [--background black|desktop|gradient]
#                        [--saver ORVFAL] [--repeat N]
#
# --saver also measures the saver itself (the orvfal binary given) with four sands of density
# 25, on a black field and over the desktop, presenting changed pixels and whole frames, each
# for the same time and ended with SIGTERM. --repeat runs that N times, changed and whole
# alternating, and ends with the medians: on a shared machine single runs drift a lot.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../../build"
seconds=20
pixels="0 2000 20000 40000"
methods="none changed tiles whole" # changed: the default, points
background=black
saver=""
repeat=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --pixels) pixels="$2"; shift 2 ;;
    --methods) methods="$2"; shift 2 ;;
    --background) background="$2"; shift 2 ;;
    --saver) saver="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
driver="$build/bench/x11/bench_x11_scatter"
[ -x "$driver" ] || { echo "measure.sh: build bench_x11_scatter first ($driver)" >&2; exit 2; }

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
seconds_of() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", t / hz }'; }

fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
export DISPLAY=":$number"

printf "%-8s %-8s %-10s %12s %12s %7s %5s\n" pixels method background program_cpu server_cpu ticks late
for n in $pixels; do
  for method in $methods; do
    before=$(cpu_ticks $xvfb)
    if [ "$method" = none ]; then
      args=(--no-present)
    else
      args=(--present "$method")
    fi
    out=$("$driver" --pixels "$n" --seconds "$seconds" "${args[@]}" --background "$background")
    after=$(cpu_ticks $xvfb)
    program=$(echo "$out" | awk '{ print $8 }')
    ticks=$(echo "$out" | awk '{ print $2 }')
    late=$(echo "$out" | awk '{ print $4 }')
    printf "%-8s %-8s %-10s %12s %12s %7s %5s\n" "$n" "$method" "$background" "$program" \
      "$(seconds_of $((after - before)))" "$ticks" "$late"
  done
done

# The goal as it is read: saver and server together, as a share of one core over the run,
# and beside whole frames. Arguments: label, changed ticks, whole ticks.
summary() {
  awk -v c="$2" -v w="$3" -v hz="$ticks_per_second" -v s="$seconds" -v f="$1" 'BEGIN {
    printf "saver    %-14s changed %.2f s together (%.1f %% of one core), whole %.2f s, changed/whole %.2f\n",
      f, c / hz, 100 * c / hz / s, w / hz, (w > 0 ? c / w : 0) }'
}
median() { printf "%s\n" "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [ -n "$saver" ]; then
  declare -A total runs
  work="$(mktemp -d)"
  trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"; rm -rf "$work"' EXIT
  mkdir -p "$work/windows"
  for ((r = 1; r <= repeat; ++r)); do
    for erase in 1 0; do
      field=$([ "$erase" = 1 ] && echo black || echo desktop)
      {
        echo "[ScreenSaver.Orv Grainfall]"
        for n in 1 2 3 4; do echo "Density$n=25"; done
        echo "EraseBackground=$erase"
      } >"$work/windows/control.ini"
      for method in changed whole; do
        before=$(cpu_ticks $xvfb)
        XDG_RUNTIME_DIR="$work" "$saver" --windows-dir "$work/windows" --present "$method" /s &
        pid=$!
        sleep "$seconds"
        program=$(cpu_ticks $pid)
        kill -TERM $pid
        wait $pid || true
        after=$(cpu_ticks $xvfb)
        printf "%-8s %-8s %-10s %12s %12s\n" saver "$method" "$field" "$(seconds_of "$program")" \
          "$(seconds_of $((after - before)))"
        total[$method]=$((program + after - before))
        runs[$field.$method]="${runs[$field.$method]:-} ${total[$method]}"
      done
      summary "$field" "${total[changed]}" "${total[whole]}"
    done
  done
  if [ "$repeat" -gt 1 ]; then
    for field in black desktop; do
      # shellcheck disable=SC2086 # the runs are a list of numbers
      summary "$field median" "$(median ${runs[$field.changed]})" "$(median ${runs[$field.whole]})"
    done
  fi
fi
