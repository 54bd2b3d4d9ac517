#!/usr/bin/env bash
# An install into a scratch prefix, as a user would do it: the files land where they belong, the
# installed program runs and says its version, and its help engine finds the installed help
# file, in place and after the whole tree has been moved elsewhere.
#   install_test.sh BUILD_DIR VERSION CONFIGURED_DATA_DIR HELP_LOOKUP_PROBE
set -euo pipefail
build=$1 version=$2 configured_data=$3 probe=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log" || fail "cmake --install"
for f in bin/orvfal share/orvfal/tovrik.hlp share/man/man6/orvfal.6.gz \
         share/applications/orvfal.desktop share/icons/hicolor/32x32/apps/orvfal.png; do
  [ -f "$tmp/prefix/$f" ] || fail "the install has no $f"
done
[ -x "$tmp/prefix/bin/orvfal" ] || fail "bin/orvfal is not executable"

# The icon is a 32 by 32 PNG: the signature, then IHDR's width and height.
icon=$tmp/prefix/share/icons/hicolor/32x32/apps/orvfal.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "orvfal.png is not a PNG"
[ "$(od -An -j16 -N8 -tu1 "$icon" | tr -s ' ')" = " 0 0 0 32 0 0 0 32" ] ||
  fail "orvfal.png is not 32x32"
entry=$tmp/prefix/share/applications/orvfal.desktop
grep -qx 'Exec=orvfal /c' "$entry" || fail "the desktop entry does not open the configuration dialog"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
fi

got=$("$tmp/prefix/bin/orvfal" --version)
want=$(printf 'ORVFAL %s\nSCRNSAVE :Orv Grainfall' "$version")
[ "$got" = "$want" ] || fail "--version printed '$got', not '$want'"

mkdir "$tmp/windows"
status=0
"$tmp/prefix/bin/orvfal" --headless --windows-dir "$tmp/windows" --max-time 2000 /s || status=$?
[ "$status" = 3 ] || fail "the installed saver ended with $status, not 3 at --max-time"

# Where the help engine finds the help file: the probe, put beside the installed program, looks
# as its WinHelp does (with a Windows directory of its own, empty).
export XDG_CONFIG_HOME=$tmp/config
lookup() { # BIN_DIR -> the path found, or "not found"
  cp "$probe" "$1/help_lookup_probe"
  "$1/help_lookup_probe" || true
  rm "$1/help_lookup_probe"
}
found=$(lookup "$tmp/prefix/bin")
[ "$found" = "$tmp/prefix/share/orvfal/tovrik.hlp" ] ||
  fail "the installed program's help engine finds '$found'"

mkdir "$tmp/elsewhere"
mv "$tmp/prefix" "$tmp/elsewhere/orvfal-copy"
moved=$tmp/elsewhere/orvfal-copy
found=$(lookup "$moved/bin")
[ "$found" = "$moved/share/orvfal/tovrik.hlp" ] ||
  fail "in a moved copy of the install the help engine finds '$found'"
status=0
"$moved/bin/orvfal" --headless --windows-dir "$tmp/windows" --max-time 1000 /s || status=$?
[ "$status" = 3 ] || fail "the moved saver ended with $status, not 3 at --max-time"

# Without it there: the one installed for the prefix the build was configured for, if any.
rm "$moved/share/orvfal/tovrik.hlp"
want="not found"
if [ -f "$configured_data/tovrik.hlp" ]; then want=$configured_data/tovrik.hlp; fi
found=$(lookup "$moved/bin")
[ "$found" = "$want" ] || fail "without its help file the moved copy finds '$found', not '$want'"
echo "install test passed"
