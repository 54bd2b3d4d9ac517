#!/usr/bin/env bash
# The Debian package: CPack makes it from the build folder; its contents and its control fields
# are what the issue of a package needs; it installs into a scratch dpkg root, its program runs
# from there, and it removes leaving no file behind.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$tmp"/out/*.deb)
[ "$(basename "$deb")" = "orv-grainfall_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is called $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' > "$tmp/contents"
for f in ./usr/bin/orvfal ./usr/share/orvfal/tovrik.hlp ./usr/share/man/man6/orvfal.6.gz \
         ./usr/share/applications/orvfal.desktop \
         ./usr/share/icons/hicolor/32x32/apps/orvfal.png; do
  grep -qxF "$f" "$tmp/contents" || { cat "$tmp/contents" >&2; fail "the package has no $f"; }
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orv-grainfall ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = x11 ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for p in libx11-6 libxext6 libpng16-16 libwebp7 libfreetype6 libfontconfig1 fonts-dejavu-core libc6; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$p\b" || fail "Depends lacks $p: $depends"
done
# Each dependency is a package that this machine has installed.
echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | while read -r p; do
  dpkg-query -W -f='${Status}\n' "$p" 2> /dev/null | grep -q 'install ok installed' ||
    fail "the dependency $p is not installed here"
done

# Install and remove in a dpkg root of its own, so that the machine's own stays untouched.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb" \
  > "$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; fail "dpkg -i"; }
dpkg --root="$root" -s orv-grainfall | grep -qx 'Status: install ok installed' ||
  fail "dpkg does not list the package as installed"
status=0
"$root/usr/bin/orvfal" --headless --windows-dir "$tmp" --max-time 1000 /s || status=$?
[ "$status" = 3 ] || fail "the packaged saver ended with $status, not 3 at --max-time"
dpkg --root="$root" --force-not-root --force-script-chrootless --purge orv-grainfall \
  > "$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; fail "dpkg --purge"; }
left=$(find "$root/usr" -mindepth 1 2> /dev/null || true)
[ -z "$left" ] || fail "removing the package left: $left"
echo "package test passed"
