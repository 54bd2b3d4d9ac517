#!/usr/bin/env bash
# The installed saver in the preview pane of the real screen-saver daemon's settings tool, on a
# private Xvfb. The tool runs the selected entry with its own window appended
# ("orvfal -s --window-id 0x..."): the pane shows sand, not the configuration dialog. Run as
# root, the saver's description file is where the tool reads it, so the tool lists the saver by
# its name and describes it. Closing the tool ends the preview.
#   xvfb_xscreensaver_settings_test.sh BUILD_DIR SCREEN_SAND OUT_DIR
set -u
build=$1 screen_sand=$2 out=$3
width=1024 height=768
work=$(mktemp -d /tmp/orvfal-xscreensaver-settings-XXXXXX)
xvfb_pid= tool_pid= daemon_pid=
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2> /dev/null
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- settings tool's output:"; tail -30 "$work/tool.log" 2> /dev/null
  exit 1
}

here=$(dirname "$0")
. "$here/xvfb_lib.sh"
. "$here/hosts_lib.sh"
need Xvfb xscreensaver xscreensaver-command xscreensaver-settings setpriv
start_xvfb "$width" "$height"
hosts_setup
mkdir -p "$out"

cat > "$home/.xscreensaver" << 'END'
mode: one
selected: 0
programs: \
  "Orv Grainfall" orvfal -s \n\

END
[ "$(id -u)" = 0 ] && chown 65534:65534 "$home/.xscreensaver"

# The daemon runs, as it does where the tool is used (without it, the tool says so in a window
# of its own over the pane).
(cd "$home" && exec "${as_user[@]}" xscreensaver -no-splash) > "$work/daemon.log" 2>&1 &
daemon_pid=$!
wait_for as_user xscreensaver-command -time > /dev/null 2>&1 || fail "the daemon does not answer"
(cd "$home" && exec "${with_entries[@]}" "${as_user[@]}" xscreensaver-settings) \
  > "$work/tool.log" 2>&1 &
tool_pid=$!
wait_for orvfal_running || fail "the settings tool did not start orvfal"
pid=$(on_display | awk '$2 == "orvfal" { print $1; exit }')
command=$(tr '\0' ' ' < "/proc/$pid/cmdline")
echo "the preview runs: $command"
case $command in
  "orvfal -s --window-id 0x"*) ;;
  *) fail "the preview runs \"$command\"" ;;
esac

# (While the tool lays its window out, the pane moves, and what it showed stays behind until
# the tool repaints there.)
for _ in $(seq 50); do
  sleep 0.2
  read -r red x y w h other <<< "$(sand_on_screen xscreensaver-settings-preview)"
  [ "$red" -gt 1000 ] && [ "$other" = 0 ] && break
done
echo "the pane shows $red sand pixels in ${w}x${h}+$x+$y, $other of another colour"
[ "$red" -gt 1000 ] || fail "$red pixels of sand on the screen"
[ "$w" -lt $((width / 2)) ] && [ "$h" -lt $((height / 2)) ] ||
  fail "the sand covers ${w}x${h}+$x+$y: more than the preview pane"
[ "$other" = 0 ] || fail "$other pixels in the pane that are neither sand nor its field"

kill "$tool_pid"
wait "$tool_pid"
tool_pid=
wait_for orvfal_gone || fail "the preview still runs after the tool ended"
as_user xscreensaver-command -exit > /dev/null 2>&1 || fail "xscreensaver-command -exit"
wait "$daemon_pid"
daemon_pid=
left=$(on_display)
[ -z "$left" ] || fail "left running: $left"
echo "ok: the settings tool's preview showed sand and ended with the tool"
