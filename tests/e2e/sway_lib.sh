# Sourced by the Wayland scripts: a private headless sway of its own for the calling test.
#
# start_sway WIDTH HEIGHT starts sway headless (no GPU, the pixman renderer, no input devices)
# as the unprivileged user 65534 (as root; otherwise as the caller), in a runtime folder of its
# own, and sets sway_pid,
# XDG_RUNTIME_DIR and WAYLAND_DISPLAY for the socket it made. It expects $work (the test's
# scratch folder) and a fail function. Without sway the test fails under CI and is skipped
# (exit 77) elsewhere.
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
