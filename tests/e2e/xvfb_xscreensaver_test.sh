#!/usr/bin/env bash
# The installed saver under the real screen-saver daemon on a private Xvfb. The daemon runs its
# entries as users write them: the README's line ("Orv Grainfall"  orvfal -s) and, as the
# daemon's own entries are written, "orvfal --root". Each one, activated, shows sand over the
# daemon's whole window, and deactivating ends it; when the daemon exits nothing of it or of the
# saver is left running.
#   xvfb_xscreensaver_test.sh BUILD_DIR SCREEN_SAND OUT_DIR
set -u
build=$1 screen_sand=$2 out=$3
width=640 height=480
work=$(mktemp -d /tmp/orvfal-xscreensaver-XXXXXX)
xvfb_pid= daemon_pid=
cleanup() {
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- daemon's log:"; tail -30 "$work/daemon.log" 2> /dev/null
  exit 1
}

here=$(dirname "$0")
. "$here/xvfb_lib.sh"
. "$here/hosts_lib.sh"
need Xvfb xscreensaver xscreensaver-command setpriv
start_xvfb "$width" "$height"
hosts_setup
mkdir -p "$out"

# The daemon's settings file: no splash, no fading, no locking, never on its own.
cat > "$home/.xscreensaver" << 'END'
mode: one
selected: 0
timeout: 8:00:00
lock: False
splash: False
fade: False
unfade: False
programs: \
  "Orv Grainfall"  orvfal -s \n\
  orvfal --root \n\

END
[ "$(id -u)" = 0 ] && chown 65534:65534 "$home/.xscreensaver"

command_daemon() { as_user xscreensaver-command "$@" >> "$work/command.log" 2>&1; }
(cd "$home" && exec "${as_user[@]}" xscreensaver -no-splash -verbose) > "$work/daemon.log" 2>&1 &
daemon_pid=$!
wait_for command_daemon -time || fail "the daemon does not answer"

for entry in 1 2; do
  command_daemon -select "$entry" || fail "xscreensaver-command -select $entry"
  wait_for orvfal_running || fail "entry $entry: the daemon did not start orvfal"
  # Sand everywhere: the daemon's window covers the screen, and the piles grow from its bottom.
  for _ in $(seq 50); do
    sleep 0.2
    read -r red x y w h other <<< "$(sand_on_screen "xscreensaver-entry-$entry")"
    [ "$red" -gt 2000 ] && [ "$h" -gt $((height / 2)) ] && break
  done
  echo "entry $entry: $red sand pixels in ${w}x${h}+$x+$y, $other of another colour"
  [ "$red" -gt 2000 ] || fail "entry $entry: $red pixels of sand on the screen"
  [ "$w" -gt $((width * 9 / 10)) ] && [ "$h" -gt $((height / 2)) ] ||
    fail "entry $entry: the sand covers ${w}x${h} of the ${width}x${height} screen"
  [ "$other" = 0 ] || fail "entry $entry: $other pixels that are neither sand nor the field"
  command_daemon -deactivate || fail "xscreensaver-command -deactivate"
  wait_for orvfal_gone || fail "entry $entry: orvfal still runs after -deactivate"
done

command_daemon -exit || fail "xscreensaver-command -exit"
for _ in $(seq 100); do kill -0 "$daemon_pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$daemon_pid" 2> /dev/null && fail "the daemon did not exit"
wait "$daemon_pid"
daemon_pid=
left=$(on_display)
[ -z "$left" ] || fail "left running after the daemon exited: $left"
echo "ok: both entries showed sand in the daemon's window and ended with it"
