#!/usr/bin/env bash
# The manual page formats without a warning, and documents exactly the host options that the
# program has: each option that --help lists, and no option that it does not.
#   man_page_test.sh ORVFAL MAN_PAGE
set -euo pipefail
orvfal=$1 page=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null) || fail "man -l failed"
[ -z "$warnings" ] || fail "formatting the page warns: $warnings"

"$orvfal" --help | grep -oE '^  --[a-z][a-z-]*' | sed 's/^ *//' | sort -u > /tmp/help.$$
# Options as the page spells them in its paragraph tags: .B \-\-name or .BI \-\-name " VALUE".
grep -oE '^\.BI? \\-\\-[a-z][-a-z\\]*' "$page" | sed 's/^\.BI\? //; s/\\-/-/g' | sort -u \
  > /tmp/page.$$
trap 'rm -f /tmp/help.$$ /tmp/page.$$' EXIT
missing=$(comm -23 /tmp/help.$$ /tmp/page.$$)
extra=$(comm -13 /tmp/help.$$ /tmp/page.$$)
[ -z "$missing" ] || fail "the manual page does not document: $missing"
[ -z "$extra" ] || fail "the manual page documents options the program does not have: $extra"
echo "manual page test passed ($(wc -l < /tmp/help.$$) options)"
