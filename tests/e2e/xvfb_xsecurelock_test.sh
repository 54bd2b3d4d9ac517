#!/usr/bin/env bash
# The installed saver under the real screen locker on a private Xvfb: with its saver module
# saver_orvfal chosen, the locked screen shows sand, and still does around the password prompt
# that a key brings up; ending the locker ends the saver. Run as root, saver_orvfal is chosen
# by name from the folder where the locker looks for its modules; otherwise by its path.
#   xvfb_xsecurelock_test.sh BUILD_DIR SCREEN_SAND OUT_DIR
set -u
build=$1 screen_sand=$2 out=$3
width=640 height=480
work=$(mktemp -d /tmp/orvfal-xsecurelock-XXXXXX)
xvfb_pid= locker_pid=
cleanup() {
  [ -n "$locker_pid" ] && kill "$locker_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- locker's output:"; tail -30 "$work/locker.log" 2> /dev/null
  exit 1
}

here=$(dirname "$0")
. "$here/xvfb_lib.sh"
. "$here/hosts_lib.sh"
need Xvfb xsecurelock xdotool setpriv
start_xvfb "$width" "$height"
hosts_setup
mkdir -p "$out"

saver=saver_orvfal
[ "$entries_in_place" = yes ] || saver=$work/prefix/libexec/xsecurelock/saver_orvfal
(cd "$home" && exec "${with_entries[@]}" "${as_user[@]}" XSECURELOCK_SAVER="$saver" xsecurelock) \
  > "$work/locker.log" 2>&1 &
locker_pid=$!
wait_for orvfal_running || fail "the locker did not start orvfal"

# sand_covers NAME: the screen shows sand over its whole width, down to its bottom.
sand_covers() {
  local _
  for _ in $(seq 50); do
    sleep 0.2
    read -r red x y w h other <<< "$(sand_on_screen "$1")"
    [ "$red" -gt 2000 ] && [ "$w" -gt $((width * 9 / 10)) ] && [ $((y + h)) -gt $((height - 5)) ] &&
      return 0
  done
  return 1
}
sand_covers xsecurelock-locked || fail "the locked screen shows $red sand pixels in ${w}x${h}+$x+$y"
[ "$other" = 0 ] || fail "$other pixels of the locked screen are neither sand nor its field"
echo "locked: $red sand pixels in ${w}x${h}+$x+$y"

# A key brings up the prompt: its text (neither sand nor black) in the middle, sand around it.
xdotool key a
sand_covers xsecurelock-prompt && [ "$other" -gt 100 ] ||
  fail "with the prompt: $red sand pixels in ${w}x${h}+$x+$y, $other of another colour"
on_display | grep -q ' auth_x11$' || fail "the locker shows no prompt"
echo "prompt: $red sand pixels in ${w}x${h}+$x+$y, $other of the prompt's colours"

kill "$locker_pid"
wait "$locker_pid"
locker_pid=
wait_for orvfal_gone || fail "the saver still runs after the locker ended"
left=$(on_display)
[ -z "$left" ] || fail "left running after the locker ended: $left"
echo "ok: sand behind the locker and its prompt; ending the locker ended the saver"
