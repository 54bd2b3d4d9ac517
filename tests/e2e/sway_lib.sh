# Sourced by the Wayland scripts: a private headless sway of its own for the calling test.
#
# sway_test_setup PID_VAR... makes the scratch folder $work and clears the named pid variables
# and sway_pid; on exit the programs they hold are killed in that order, sway last, and $work
# removed. fail prints its reason and what fail_logs prints: orvfal's output unless the script
# defines its own fail_logs (orvfal_log prints that output for it).
. "$(dirname "${BASH_SOURCE[0]}")/scratch_lib.sh"
sway_test_setup() { scratch_setup sway "$@" sway_pid; }

orvfal_log() { echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null; }
fail_logs() { orvfal_log; }
fail() {
  echo "FAIL: $*"
  fail_logs
  exit 1
}

# start_sway WIDTH HEIGHT starts sway headless (no GPU, the pixman renderer, no input devices)
# as the unprivileged user 65534 (as root; otherwise as the caller), in a runtime folder of its
# own, and sets sway_pid, XDG_RUNTIME_DIR and WAYLAND_DISPLAY for the socket it made. It expects
# $work (the test's scratch folder). Without sway the test fails under CI and is skipped (exit
# 77) elsewhere.
require_sway() {
  local tool
  for tool in sway grim wtype setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      [ "${CI:-}" = true ] && fail "$tool is missing"
      echo "SKIP: $tool is missing"; exit 77
    fi
  done
}

start_sway() {
  require_sway
  local runtime="$work/runtime" as=()
  mkdir -p "$runtime" && chmod 0700 "$runtime" || fail "cannot make the runtime folder"
  if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$runtime" || fail "cannot hand the runtime folder to user 65534"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  chmod 0755 "$work"
  cat >"$work/sway.config" <<CONFIG
xwayland disable
output HEADLESS-1 resolution ${1}x${2} position 0 0
default_border none
CONFIG
  chmod 0644 "$work/sway.config"
  env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as[@]}" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  export XDG_RUNTIME_DIR="$runtime"
  local socket=
  for _ in $(seq 100); do
    socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n1)
    [ -n "$socket" ] && break
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(cat "$work/sway.log")"
    sleep 0.1
  done
  [ -n "$socket" ] || fail "sway made no socket: $(cat "$work/sway.log")"
  export WAYLAND_DISPLAY="$socket"
  unset DISPLAY
  for _ in $(seq 100); do grim - >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "sway on $WAYLAND_DISPLAY takes no screenshot"
}

# sway_ipc: swaymsg (and jq, to read its answers) talk to this test's sway.
sway_ipc() {
  command -v jq >/dev/null || fail "jq is missing"
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
  export SWAYSOCK
  [ -n "$SWAYSOCK" ] || fail "sway has no IPC socket"
}

# start_pointer: one virtual pointer device ($probe pointer) for the whole test, driven through
# a pair of pipes; it sets pointer_pid. pointer ARGS... sends it one command and waits for it.
start_pointer() {
  mkfifo "$work/pointer.in" "$work/pointer.out"
  "$probe" pointer <"$work/pointer.in" >"$work/pointer.out" &
  pointer_pid=$!
  exec 5>"$work/pointer.in" 6<"$work/pointer.out"
}
pointer() {
  echo "$*" >&5
  local answer=
  read -r -t 5 answer <&6
  [ "$answer" = done ] || fail "the virtual pointer does not answer"
}

# ended CODE WHAT: the run ($run_pid) ends within 10 s, with exit code CODE, after WHAT.
ended() {
  for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$run_pid" 2>/dev/null && fail "$2 did not end the run"
  wait "$run_pid"
  local status=$?
  run_pid=
  [ "$status" = "$1" ] || fail "exit code $status after $2, not $1"
}
