#!/bin/sh
# Every path that ARCHITECTURE.md names (a word in backquotes with a slash, or a folder such as
# `sand/`) exists in the source tree.
#   architecture_paths_test.sh SOURCE_DIR
root=$1
doc=$root/ARCHITECTURE.md
[ -f "$doc" ] || { echo "FAIL: no $doc"; exit 1; }
paths=$(grep -o '`[^` ]*/[^` ]*`' "$doc" | tr -d '`' | sort -u)
[ -n "$paths" ] || { echo "FAIL: no paths found in $doc"; exit 1; }
missing=0
for p in $paths; do
  if [ ! -e "$root/$p" ]; then
    echo "FAIL: ARCHITECTURE.md names $p, which does not exist"
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "architecture paths test passed ($(echo "$paths" | wc -l) paths)"
