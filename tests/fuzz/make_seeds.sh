#!/usr/bin/env bash
# Builds the fuzz target's seed corpus in the given directory: the input files of every
# end-to-end case (a case's package files appended after "--- pkg" lines, its first .ims, .s2p
# and .iss file after "--- ims", "--- s2p" and "--- iss", and its AMI parameter file after a
# "--- ami" line, last, as the target splits them), the .ami files of the tests, the .ebd files
# of the cases after a "--- ebd" line, and the shared corpus of real files with copies whose
# version line says 2.1 and 1.1.
#
#   tests/fuzz/make_seeds.sh <directory> [real corpus directory]
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
real=${2:-$root/../shared/corpus/real}
mkdir -p "$out"
n=0
while IFS= read -r -d '' case_dir; do
  for ibs in "$case_dir"/*.ibs "$case_dir"/*.IBS; do
    [ -f "$ibs" ] || continue
    {
      cat "$ibs"
      for pkg in "$case_dir"/*.[pP][kK][gG]; do
        [ -f "$pkg" ] || continue
        printf '\n--- pkg\n'
        cat "$pkg"
      done
      # The first .ims, Touchstone and IBIS-ISS file of the case, as the target names them.
      for kind in ims s2p iss; do
        side=$(find "$case_dir" -name "*.$kind" -type f | sort | head -n 1)
        [ -n "$side" ] || continue
        printf '\n--- %s\n' "$kind"
        cat "$side"
      done
      # Its first AMI parameter file, last: the target takes it off the end first.
      for ami in "$case_dir"/*.ami; do
        [ -f "$ami" ] || continue
        printf '\n--- ami\n'
        cat "$ami"
        break
      done
    } > "$out/case_$n"
    n=$((n + 1))
  done
done < <(find "$root/tests/cases" -type d -print0)
# AMI parameter files without an .ibs file beside them.
while IFS= read -r -d '' ami; do
  { printf '\n--- ami\n'; cat "$ami"; } > "$out/ami_$n"
  n=$((n + 1))
done < <(find "$root/tests/cases" "$root/tests/ami" -name '*.ami' -print0)
# Board description files, each after a "--- ebd" line, with the .ibs files of its case before.
while IFS= read -r -d '' ebd; do
  {
    for ibs in "$(dirname "$ebd")"/*.ibs; do
      [ -f "$ibs" ] && cat "$ibs"
      break
    done
    printf '\n--- ebd\n'
    cat "$ebd"
  } > "$out/ebd_$n"
  n=$((n + 1))
done < <(find "$root/tests/cases" -name '*.ebd' -print0)
if [ -d "$real" ]; then
  for f in "$real"/*.ibs; do
    b=$(basename "$f" .ibs)
    cp "$f" "$out/real_$b"
    for v in 2.1 1.1; do
      python3 - "$f" "$out/real_${b}_$v" "$v" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
v = sys.argv[3].encode()
data = re.sub(rb'(?im)^(\[IBIS[ _]Ver\][ \t]*)[^ \t\r\n|]*', lambda m: m.group(1) + v, data, count=1)
open(sys.argv[2], 'wb').write(data)
PY
    done
  done
fi
echo "make_seeds: $(ls "$out" | wc -l) seeds in $out"
