# Sourced by the tests that run orvfal under the real hosts (the screen-saver daemon and its
# settings tool, the screen locker), after xvfb_lib.sh. Expects $build; hosts_test_setup makes
# $work and fail, hosts_setup installs the build into $work/prefix and makes a home for the user
# the hosts run as.

# hosts_test_setup NAME LOG WHAT PID_VAR...: the scratch folder $work (/tmp/orvfal-NAME-*), and
# the named pid variables and xvfb_pid cleared; on exit their programs are killed in that order,
# Xvfb last, and $work removed. fail prints its reason and the last 30 lines of $work/LOG, the
# output of WHAT.
. "$(dirname "${BASH_SOURCE[0]}")/scratch_lib.sh"
hosts_test_setup() {
  hosts_log=$2 hosts_log_name=$3
  scratch_setup "$1" "${@:4}" xvfb_pid
}

fail() {
  echo "FAIL: $*"
  echo "--- $hosts_log_name:"; tail -30 "$work/$hosts_log" 2> /dev/null
  exit 1
}

# The programs a test needs: missing, the test fails on CI and is skipped elsewhere.
need() {
  local p
  for p; do
    command -v "$p" > /dev/null && continue
    [ "${CI:-}" = true ] && fail "$p is not installed (make deps installs it)"
    echo "SKIP: $p is not installed"
    exit 77
  done
}

hosts_setup() {
  chmod 755 "$work"
  cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" ||
    fail "cmake --install: $(cat "$work/install.log")"
  home=$work/home
  mkdir -p "$home/.config/orvfal" "$home/run"
  chmod 700 "$home/run"
  # Red sand on a black field: every red pixel on the screen is sand.
  printf '%s\n' '[ScreenSaver.Orv Grainfall]' Density1=25 Speed1=5 Color1=255 Density2=0 \
    Density3=0 Density4=0 EraseBackground=1 > "$home/.config/orvfal/control.ini"
  as_user=(env)
  if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env)
  fi
  as_user+=(HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH="$work/prefix/bin:$PATH")
  entries_setup
}

# Runs "$@" as the user the hosts run as: nobody when the test runs as root (the daemon refuses
# to run savers as root), the test's own user otherwise; with the installed program on PATH.
# "${as_user[@]}" is the same command, for exec.
as_user() { "${as_user[@]}" "$@"; }

# "${with_entries[@]}" COMMAND... runs the command with the installed entries for the hosts in
# the system folders where the hosts look for them, in a mount namespace of the command's own,
# so that the machine's folders stay as they are. Only root can; for other users it runs the
# command as it is, without them ($entries_in_place says which).
entries_setup() {
  with_entries=() entries_in_place=no
  [ "$(id -u)" = 0 ] || return 0
  local binds='' pair from to copy
  for pair in share/xscreensaver/config:/usr/share/xscreensaver/config \
              libexec/xsecurelock:/usr/libexec/xsecurelock; do
    from=$work/prefix/${pair%%:*} to=${pair#*:} copy=$work/entries/${pair%%:*}
    mkdir -p "$copy"
    [ -d "$to" ] && cp -a "$to/." "$copy/"
    cp -a "$from/." "$copy/"
    binds+="mount --bind '$copy' '$to' && "
  done
  with_entries=(unshare --mount --propagation private sh -c "${binds}exec \"\$@\"" sh)
  entries_in_place=yes
}

# The processes on this test's X display other than the test's own tools, as "PID NAME" lines.
on_display() {
  local e pid name
  # (A daemon names the screen too: ":1.0".)
  for e in $(grep -lszxE "DISPLAY=$DISPLAY(\.[0-9]+)?" /proc/[0-9]*/environ); do
    pid=${e#/proc/} pid=${pid%/environ}
    name=$(cat "/proc/$pid/comm" 2> /dev/null) || continue
    case $name in
      bash | sh | sleep | cat | grep | awk | screen_sand | xdotool | xdpyinfo) ;;
      *) echo "$pid $name" ;;
    esac
  done
}

# Waits up to 10 s for "$@" to hold.
wait_for() {
  local _
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

orvfal_running() { on_display | grep -q ' orvfal$'; }
orvfal_gone() { ! orvfal_running; }

# sand_on_screen NAME: the whole screen into $out/NAME.png, and what it shows of the red sand
# (see screen_sand.cpp): "RED X Y WIDTH HEIGHT OTHER".
sand_on_screen() { "$screen_sand" "$out/$1.png" || fail "no picture of the screen"; }
