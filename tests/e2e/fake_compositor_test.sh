#!/usr/bin/env bash
# The saver against the tests' own compositor (fake_compositor), for what no Debian compositor
# offers or leaves out: with the session lock, the saver locks as it shows, with a lock surface
# for each of two outputs, and gives the lock back when its run ends (here by a signal, exit
# code 3); with neither a lock nor an input inhibitor it says so once and runs on; without
# layer-shell, saver mode says so in one line and ends with exit code 3; without screencopy
# stderr says once that the desktop starts black.
set -u
orvfal=$1
fake=$2
work=$(mktemp -d /tmp/orvfal-fake-XXXXXX)
fake_pid=
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- orvfal output:"; cat "$work/orvfal.log" 2>/dev/null
  echo "--- compositor:"; cat "$work/fake.log" 2>/dev/null
  exit 1
}
export XDG_RUNTIME_DIR="$work"
unset DISPLAY
mkdir -p "$work/windows"
printf '[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nEraseBackground=1\n' \
  >"$work/windows/control.ini"

compositor() { # compositor OPTIONS...: a fresh one on its own socket
  [ -n "$fake_pid" ] && kill "$fake_pid" && wait "$fake_pid" 2>/dev/null
  export WAYLAND_DISPLAY="fake-$RANDOM"
  "$fake" "$WAYLAND_DISPLAY" "$@" >"$work/fake.log" 2>&1 &
  fake_pid=$!
  for _ in $(seq 50); do grep -q ready "$work/fake.log" && return 0; sleep 0.1; done
  fail "the compositor did not start"
}
saver() {
  "$orvfal" --windows-dir "$work/windows" /s >"$work/orvfal.log" 2>&1 &
  run_pid=$!
}
ended() { # ended CODE WHAT
  for _ in $(seq 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$run_pid" 2>/dev/null && fail "$2 did not end the run"
  wait "$run_pid"
  local status=$?
  run_pid=
  [ "$status" = "$1" ] || fail "exit code $status after $2, not $1"
}

compositor --outputs 2 --layer-shell --session-lock
saver
for _ in $(seq 50); do grep -q '^locked$' "$work/fake.log" && break; sleep 0.1; done
grep -q '^locked$' "$work/fake.log" || fail "the saver did not lock the session"
[ "$(grep -c '^lock surface$' "$work/fake.log")" = 2 ] || fail "not one lock surface per output"
sleep 0.5
kill -0 "$run_pid" 2>/dev/null || fail "the saver ended while locked"
grep -q unlocked "$work/fake.log" && fail "the lock was given back while the saver ran"
kill -TERM "$run_pid"
ended 3 "SIGTERM"
grep -q '^unlocked$' "$work/fake.log" || fail "the lock was not given back at the end"
grep -q 'lock destroyed' "$work/fake.log" && fail "a granted lock was destroyed, not unlocked"
grep -v "no screencopy" "$work/orvfal.log" | grep -q . && fail "stderr says more than the missing screencopy"
[ "$(grep -c "no screencopy" "$work/orvfal.log")" = 1 ] || fail "not once that the desktop starts black"
echo "ok: the session locked with a surface per output while the saver runs, unlocked at its end"

compositor --layer-shell
saver
sleep 1.5
kill -0 "$run_pid" 2>/dev/null || fail "without a way to keep input the saver did not run on"
kill -TERM "$run_pid"
ended 3 "SIGTERM"
[ "$(grep -c 'no way to keep input' "$work/orvfal.log")" = 1 ] ||
  fail "not once that input cannot be kept"
echo "ok: without a lock or an inhibitor the saver says so once and runs"

compositor
saver
ended 3 "a compositor without layer-shell"
[ "$(wc -l <"$work/orvfal.log")" = 1 ] && grep -q layer-shell "$work/orvfal.log" ||
  fail "not one line about the missing layer-shell"
echo "ok: without layer-shell the saver says so in one line and ends with exit code 3"
