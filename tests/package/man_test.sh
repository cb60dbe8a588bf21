#!/usr/bin/env bash
# Every page of man/ renders without a warning and has the sections its section of the manual
# needs.
#
#   man_test.sh <man source directory>
set -u
if ! command -v man > /dev/null; then
  echo "man_test: SKIPPED: man is not installed (scripts/setup installs man-db)"
  exit 77
fi
failures=0
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for page in "$1"/*.[1-9]; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2> "$err")
  if [ -s "$err" ]; then
    echo "FAIL: $page: $(cat "$err")"
    failures=$((failures + 1))
  fi
  sections=(NAME SYNOPSIS DESCRIPTION OPTIONS EXAMPLES FILES "SEE ALSO")
  case $page in
    *.1) sections+=(OUTPUT "EXIT STATUS") ;;
    *.3) sections+=("RETURN VALUE") ;;
  esac
  for section in "${sections[@]}"; do
    if ! grep -qx "$section" <<< "$text"; then
      echo "FAIL: $page: no $section section"
      failures=$((failures + 1))
    fi
  done
  # A page names itself in NAME as the file is named.
  name=$(basename "$page" | sed 's/\.[1-9]$//')
  grep -A1 -x NAME <<< "$text" | grep -qE "^ +$name - " ||
    { echo "FAIL: $page: NAME does not start with \"$name - \""; failures=$((failures + 1)); }
done
[ $failures = 0 ] && echo "man_test: all pages render cleanly" || exit 1
