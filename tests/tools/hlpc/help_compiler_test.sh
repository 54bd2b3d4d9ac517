#!/bin/sh
# The help compiler on a faulty source: exit code 1, "file:line: message", and no output file.
#   help_compiler_test.sh ORV_HLPC SOURCE_DIR WORK_DIR
hlpc=$1
source=$2/data/bad_link.hlpsrc
out=$3/bad_link.hlp
rm -f "$out"
message=$("$hlpc" "$source" "$out" 2>&1)
code=$?
[ "$code" -eq 1 ] || { echo "exit code $code, expected 1"; exit 1; }
case "$message" in
*"bad_link.hlpsrc:3: a link to context 5, which has no topic"*) ;;
*) echo "unexpected message: $message"; exit 1 ;;
esac
[ ! -e "$out" ] || { echo "$out was written"; exit 1; }
echo "ok: $message"
