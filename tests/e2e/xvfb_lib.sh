# Sourced by the Xvfb scripts: a private X server of its own for the calling test.
#
# start_xvfb WIDTH HEIGHT starts Xvfb on a display number the server itself picks
# (-displayfd), so tests running side by side never share a server, and sets xvfb_pid and
# DISPLAY. It expects $work (the test's scratch folder) and a fail function.
start_xvfb() {
  local fifo="$work/displayfd" number=
  mkfifo "$fifo" || fail "cannot make $fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3>"$fifo" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY # the X server started here, not a compositor
  export XDG_RUNTIME_DIR="$work"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb on $DISPLAY does not answer"
}
