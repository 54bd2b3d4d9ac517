#!/usr/bin/env bash
# An install into a scratch prefix, as a user would do it: the files land where they belong, the
# program is stripped, the installed program runs and says its version, and it finds the
# installed help file, in place and after the whole tree has been moved elsewhere.
#   install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# As make install does it.
cmake --install "$build" --prefix "$tmp/prefix" --strip > "$tmp/install.log" ||
  fail "cmake --install"
for f in bin/orvfal share/orvfal/tovrik.hlp share/man/man6/orvfal.6.gz \
         share/applications/orvfal.desktop share/icons/hicolor/32x32/apps/orvfal.png \
         share/xscreensaver/config/orvfal.xml libexec/xsecurelock/saver_orvfal \
         share/doc/orv-grainfall/changelog.gz share/doc/orv-grainfall/copyright; do
  [ -f "$tmp/prefix/$f" ] || fail "the install has no $f"
done
[ -x "$tmp/prefix/bin/orvfal" ] || fail "bin/orvfal is not executable"
[ -x "$tmp/prefix/libexec/xsecurelock/saver_orvfal" ] || fail "saver_orvfal is not executable"
# The daemon's folder of savers holds the program itself, by a link that stays inside the tree.
[ "$(readlink "$tmp/prefix/libexec/xscreensaver/orvfal")" = ../../bin/orvfal ] ||
  fail "libexec/xscreensaver/orvfal is not a link to ../../bin/orvfal"
readelf -S "$tmp/prefix/bin/orvfal" | grep -q '\.debug_info' && fail "bin/orvfal is not stripped"
size=$(stat -c %s "$tmp/prefix/bin/orvfal")
echo "installed bin/orvfal: $size bytes ($(stat -c %s "$build/orvfal") in the build tree)"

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
want=$(printf 'ORVFAL %s\nOrv Grainfall' "$version")
[ "$got" = "$want" ] || fail "--version printed '$got', not '$want'"

mkdir "$tmp/windows"
status=0
"$tmp/prefix/bin/orvfal" --headless --windows-dir "$tmp/windows" --max-time 2000 /s || status=$?
[ "$status" = 3 ] || fail "the installed saver ended with $status, not 3 at --max-time"

# F1 in the configuration dialog opens the help file: the picture must be the build tree's (whose
# help file lies next to the program), and a run without the help file must show another.
printf 'at 400 key f1\nat 500 screenshot %s/help.png\nat 600 quit\n' "$tmp" > "$tmp/f1.script"
f1_picture() { # PROGRAM OUT.png
  rm -f "$tmp/help.png"
  "$1" --headless --windows-dir "$tmp/windows" --script "$tmp/f1.script" /c > "$tmp/run.log" 2>&1 ||
    true
  [ -f "$tmp/help.png" ] || { cat "$tmp/run.log" >&2; fail "$1 took no picture"; }
  mv "$tmp/help.png" "$2"
}
f1_picture "$build/orvfal" "$tmp/reference.png"
f1_picture "$tmp/prefix/bin/orvfal" "$tmp/installed.png"
cmp -s "$tmp/reference.png" "$tmp/installed.png" ||
  fail "F1 in the installed program does not show the help file as the build tree's does"

mkdir "$tmp/elsewhere"
mv "$tmp/prefix" "$tmp/elsewhere/orvfal-copy"
moved=$tmp/elsewhere/orvfal-copy
f1_picture "$moved/bin/orvfal" "$tmp/moved.png"
cmp -s "$tmp/reference.png" "$tmp/moved.png" ||
  fail "F1 in a moved copy of the install does not show the help file"

rm "$moved/share/orvfal/tovrik.hlp"
f1_picture "$moved/bin/orvfal" "$tmp/missing.png"
if cmp -s "$tmp/reference.png" "$tmp/missing.png"; then
  fail "F1 shows the same without the help file"
fi
echo "install test passed"
