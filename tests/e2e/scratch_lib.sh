# Sourced by sway_lib.sh and hosts_lib.sh: the calling test's scratch folder and its cleanup.
#
# scratch_setup NAME PID_VAR... makes the scratch folder $work (/tmp/orvfal-NAME-*) and clears
# the named pid variables; on exit the programs they hold are killed in that order and $work
# removed.
scratch_setup() {
  work=$(mktemp -d "/tmp/orvfal-$1-XXXXXX")
  shift
  scratch_pids=("$@")
  local var
  for var in "$@"; do printf -v "$var" ''; done
  trap scratch_cleanup EXIT
}

scratch_cleanup() {
  local var
  for var in "${scratch_pids[@]}"; do
    [ -n "${!var}" ] && kill "${!var}" 2>/dev/null
  done
  rm -rf "$work"
}
