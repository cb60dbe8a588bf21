#!/usr/bin/env bash
# Runs one end-to-end case: copies its input files to a fresh directory, runs the program there
# with the case's arguments and compares standard output byte for byte and the exit status.
#
# A case directory holds:
#   args    the command-line arguments, one per line (an empty file: no argument)
#   stdout  the exact expected standard output
#   status  the expected exit status
#   anything else: input files, copied as they are (subdirectories included)
set -u
bin=$1
case_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for entry in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$entry" ] || continue
  case $(basename "$entry") in
    args|stdout|status) ;;
    *) cp -R "$entry" "$work/" ;;
  esac
done

args=()
if [ -s "$case_dir/args" ]; then
  mapfile -t args < "$case_dir/args"
fi

(cd "$work" && timeout 60 "$bin" "${args[@]}" > "$work/.actual_stdout" 2> "$work/.actual_stderr")
status=$?
expected_status=$(tr -d ' \n' < "$case_dir/status")

fail=0
if ! cmp -s "$case_dir/stdout" "$work/.actual_stdout"; then
  echo "standard output differs (- expected, + actual):"
  diff -u --label expected --label actual "$case_dir/stdout" "$work/.actual_stdout" | cat -A | head -n 200
  fail=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  fail=1
fi
if [ -s "$work/.actual_stderr" ]; then
  echo "unexpected standard error output:"
  head -n 50 "$work/.actual_stderr"
  fail=1
fi
exit $fail
