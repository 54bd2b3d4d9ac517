#!/usr/bin/env bash
# The Debian package passes lintian, Debian's package checker, with no error and no warning
# (its informational notes are printed, not counted). Without lintian the test fails on CI
# (CI=true) and is skipped elsewhere.
#   lintian_test.sh BUILD_DIR
set -uo pipefail
build=$1
if ! command -v lintian > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: lintian is not installed (make deps installs it)"; exit 1; }
  echo "SKIP: lintian is not installed"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
lintian -I "$tmp"/out/*.deb > "$tmp/lintian.log" 2>&1
status=$?
cat "$tmp/lintian.log"
if [ "$status" != 0 ] || grep -q '^[EW]: ' "$tmp/lintian.log"; then
  echo "FAIL: lintian reports errors or warnings (exit code $status)"
  exit 1
fi
echo "lintian: no errors, no warnings"
