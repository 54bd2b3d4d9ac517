#!/usr/bin/env bash
# CPU seconds of a full-screen window that changes N scattered pixels every 25 ms, and of the
# X server drawing them, over a fixed time, for each way of presenting (changed pixels only,
# and whole frames for comparison). Runs its own Xvfb at 1920x1080. Method "none" runs the
# same window without presenting: the driver's own share of the program's CPU.
#
#   bench/x11/measure.sh [--build DIR] [--seconds S] [--pixels "N ..."]
#                        [--methods "none changed whole"] [--background black|desktop|gradient]
#                        [--saver ORVFAL] [--repeat N]
#   bench/x11/measure.sh --compare "ORVFAL ..." [--floors] [--build DIR] [--seconds S] [--repeat N]
#   bench/x11/measure.sh --start "ORVFAL ..." [--build DIR] [--repeat N]
#
# --saver also measures the saver itself (the orvfal binary given) with four sands of density
# 25, on a black field and over the desktop, presenting changed pixels and whole frames, each
# for the same time and ended with SIGTERM. --repeat runs that N times, changed and whole
# alternating, and ends with the medians: on a shared machine single runs drift a lot.
#
# --compare measures only the saver against the plain whole-frame reference client
# (bench_reference_client, 20,000 pixels a tick), alternating reference, saver on a black
# field, reference, saver over the desktop, each for S seconds; the saver has four sands of
# density 25 and speed 5 and is ended with SIGTERM. The desktop is bench_root_picture's on the
# root window. Each saver row's ratio is its total over the reference run just before it;
# with --repeat N the medians per field end the table. Several savers (a build before and after
# a change) alternate, each after the same reference run, numbered in the order given.
# --floors adds, after each reference run,
# the plainest programs doing the saver's work (nothing of the platform): on the black field
# bench_plain_points with a 32-bit frame, with the frame written in address order and with no
# frame; over the desktop bench_plain_picture sending whole frames and sending points per colour;
# on both, bench_plain_sand, the sand's own physics drawing straight into a shared frame.
#
# --start measures the saver's start with bench_first_grain, with the same settings and
# desktop: the time from exec to its first grain on the server, which request drew it, and
# its peak resident memory 3 s after the exec and over its whole run (its way out after SIGTERM
# included); N runs per field, black and desktop
# alternating, then the median and range of each. Several programs (a build before and after
# a change) alternate run by run, numbered in the order given.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../../build"
seconds=20
pixels="0 2000 20000 40000"
methods="none changed whole" # changed: the default, points
background=black
saver=""
compare=""
start=""
repeat=1
floors=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --pixels) pixels="$2"; shift 2 ;;
    --methods) methods="$2"; shift 2 ;;
    --background) background="$2"; shift 2 ;;
    --saver) saver="$2"; shift 2 ;;
    --compare) compare="$2"; shift 2 ;;
    --floors) floors=1; shift ;;
    --start) start="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    *) echo "measure.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
tools="$build/bench/x11"
needed=bench_x11_scatter
[ -n "$compare" ] && needed="bench_reference_client bench_root_picture"
[ -n "$compare" ] && [ -n "$floors" ] && needed="$needed bench_plain_points bench_plain_picture bench_plain_sand"
[ -n "$start" ] && needed="bench_first_grain bench_root_picture"
for tool in $needed; do
  [ -x "$tools/$tool" ] || { echo "measure.sh: build $tool first ($tools/$tool)" >&2; exit 2; }
done
driver="$tools/bench_x11_scatter"

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
seconds_of() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", t / hz }'; }
median() { printf "%s\n" "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
lowest() { printf "%s\n" "$@" | sort -n | head -1; }
highest() { printf "%s\n" "$@" | sort -n | tail -1; }

fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
trap 'exit 143' TERM INT # the EXIT trap then ends the server too
read -r number <"$fifo"
export DISPLAY=":$number"

# The saver's settings for one field (EraseBackground 1 or 0): four sands of density 25, speed 5.
saver_settings() {
  {
    echo "[ScreenSaver.Orv Grainfall]"
    for n in 1 2 3 4; do echo "Density$n=25"; echo "Speed$n=5"; done
    echo "EraseBackground=$1"
  } >"$work/windows/control.ini"
}

# One run of either program; each sets client and server (CPU seconds) and peak (MB or -).
run_reference() {
  local before
  before=$(cpu_ticks $xvfb)
  client=$("$tools/bench_reference_client" --seconds "$seconds" | awk '/^reference/ { print $NF }')
  server=$(seconds_of $(($(cpu_ticks $xvfb) - before)))
  peak=-
}
run_saver() { # field (EraseBackground), program
  local before pid
  saver_settings "$1"
  before=$(cpu_ticks $xvfb)
  XDG_RUNTIME_DIR="$work" "$2" --windows-dir "$work/windows" /s &
  pid=$!
  sleep "$seconds"
  client=$(seconds_of "$(cpu_ticks $pid)")
  peak=$(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  kill -TERM $pid
  wait $pid || true
  server=$(seconds_of $(($(cpu_ticks $xvfb) - before)))
}

# A plain program (a tool and its options) for the same time, its whole process counted as the
# saver's is.
run_plain() {
  local before pid
  before=$(cpu_ticks $xvfb)
  "$tools/$1" --seconds $((seconds + 5)) "${@:2}" >/dev/null &
  pid=$!
  sleep "$seconds"
  client=$(seconds_of "$(cpu_ticks $pid)")
  kill -TERM $pid
  wait $pid || true
  server=$(seconds_of $(($(cpu_ticks $xvfb) - before)))
  peak=-
}

# Prints a row and keeps its figures for the medians: field, then the reference total the ratio
# is taken against (empty for the reference itself).
declare -A columns
compare_row() {
  local row
  row=$(awk -v c="$client" -v s="$server" -v r="${2:-0}" -v secs="$seconds" 'BEGIN {
    t = c + s
    printf "%.2f %.2f %.2f %.1f %s", c, s, t, 100 * t / secs, (r > 0 ? sprintf("%.2f", t / r) : "-") }')
  # shellcheck disable=SC2086 # the row is a list of numbers
  printf "%-21s %9s %9s %9s %7s %6s %8s\n" "$1" $row "$peak"
  columns[$1]="${columns[$1]:-}|$row $peak"
}
# The median of each column of one field's rows.
median_row() {
  local field=$1 i values medians=()
  for i in 1 2 3 4 5 6; do
    values=$(printf "%s\n" "${columns[$field]#|}" | tr '|' '\n' | awk -v i=$i '{ print $i }')
    # shellcheck disable=SC2086 # the values are a list of numbers
    medians+=("$(median $values)")
  done
  printf "%-21s %9s %9s %9s %7s %6s %8s\n" "$field median" "${medians[@]}"
}

if [ -n "$compare$start" ]; then
  work="$(mktemp -d)"
  trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"; rm -rf "$work"' EXIT
  mkdir -p "$work/windows"
  "$tools/bench_root_picture"
fi

if [ -n "$start" ]; then
  declare -A starts peaks lifetimes
  read -r -a programs <<<"$start"
  fields=()
  printf "%-16s %9s %-22s %8s %8s %8s\n" field start_ms request map_ms peak_MB whole_MB
  for ((r = 1; r <= repeat; ++r)); do
    for erase in 1 0; do
      for p in "${!programs[@]}"; do
        field=$([ "$erase" = 1 ] && echo black || echo desktop)
        [ "${#programs[@]}" -gt 1 ] && field="$((p + 1)):$field"
        [ "$r" = 1 ] && fields+=("$field")
        saver_settings "$erase"
        # The black field's background is the desktop as the window maps, then the black fill.
        line=$(XDG_RUNTIME_DIR="$work" "$tools/bench_first_grain" --seconds 3 \
          --background-covers $((erase + 1)) -- \
          "${programs[$p]}" --windows-dir "$work/windows" /s) || true
        # first_grain ms T request NAME connect_ms C map_ms M peak_kb K lifetime_peak_kb L
        read -r _ _ ms _ request _ _ _ map _ kb _ lkb <<<"$line"
        peak=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
        lifetime=$(awk -v k="$lkb" 'BEGIN { printf "%.1f", k / 1024 }')
        printf "%-16s %9s %-22s %8s %8s %8s\n" "$field" "$ms" "$request" "$map" "$peak" "$lifetime"
        starts[$field]="${starts[$field]:-} $ms"
        peaks[$field]="${peaks[$field]:-} $peak"
        lifetimes[$field]="${lifetimes[$field]:-} $lifetime"
      done
    done
  done
  [ "${#programs[@]}" -gt 1 ] && for p in "${!programs[@]}"; do echo "$((p + 1)): ${programs[$p]}"; done
  for field in "${fields[@]}"; do
    # shellcheck disable=SC2086 # the runs are a list of numbers
    printf "%-16s start %s ms (%s to %s), peak %s MB (%s to %s), whole run %s MB, %d runs\n" \
      "$field median" \
      "$(median ${starts[$field]})" "$(lowest ${starts[$field]})" "$(highest ${starts[$field]})" \
      "$(median ${peaks[$field]})" "$(lowest ${peaks[$field]})" "$(highest ${peaks[$field]})" \
      "$(median ${lifetimes[$field]})" "$repeat"
  done
  exit 0
fi

if [ -n "$compare" ]; then
  read -r -a savers <<<"$compare"
  saver_field() { # erase, index
    local f
    f=$([ "$1" = 1 ] && echo saver-black || echo saver-desktop)
    [ "${#savers[@]}" -gt 1 ] && f="$(($2 + 1)):$f"
    echo "$f"
  }
  printf "%-21s %9s %9s %9s %7s %6s %8s\n" run client_s server_s total_s core_% ratio peak_MB
  for ((r = 1; r <= repeat; ++r)); do
    for erase in 1 0; do
      run_reference
      compare_row reference
      reference_total=$(awk -v c="$client" -v s="$server" 'BEGIN { print c + s }')
      if [ -n "$floors" ] && [ "$erase" = 1 ]; then
        run_plain bench_plain_points && compare_row plain-frame "$reference_total"
        run_plain bench_plain_points --sorted && compare_row plain-sorted "$reference_total"
        run_plain bench_plain_points --no-frame && compare_row plain-no-frame "$reference_total"
        run_plain bench_plain_sand --field black && compare_row sand-black "$reference_total"
      elif [ -n "$floors" ]; then
        run_plain bench_plain_picture --send whole && compare_row picture-whole "$reference_total"
        run_plain bench_plain_picture --send points && compare_row picture-points "$reference_total"
        run_plain bench_plain_sand --field picture && compare_row sand-picture "$reference_total"
      fi
      for p in "${!savers[@]}"; do
        run_saver "$erase" "${savers[$p]}"
        compare_row "$(saver_field "$erase" "$p")" "$reference_total"
      done
    done
  done
  if [ "$repeat" -gt 1 ]; then
    black="" desktop=""
    for p in "${!savers[@]}"; do
      black="$black $(saver_field 1 "$p")"
      desktop="$desktop $(saver_field 0 "$p")"
    done
    rows="reference$black$desktop"
    [ -n "$floors" ] && rows="reference plain-frame plain-sorted plain-no-frame sand-black$black picture-whole picture-points sand-picture$desktop"
    for field in $rows; do median_row "$field"; done
  fi
  [ "${#savers[@]}" -gt 1 ] && for p in "${!savers[@]}"; do echo "$((p + 1)): ${savers[$p]}"; done
  exit 0
fi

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
