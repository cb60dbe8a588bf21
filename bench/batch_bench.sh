#!/usr/bin/env bash
# Times vortanik-batch over a generated model library against running vortanik once per file:
# --jobs 1 and --jobs 8 (the median of a few runs each), and how many times faster 8 threads
# are than 1. Not a test: the figures depend on the machine and on what else runs on it.
#
#   bench/batch_bench.sh [build-dir] [files]
#
# build-dir: a build with the targets vortanik and vortanik-batch (default build-release; make
# it with cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release).
# files: how many files to generate (default 2000): half a 300-pin component with its package
# model (passes), half a file with a finding on each of 200 lines (fails).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
files=${2:-2000}
checker=$(realpath "$build/vortanik")
batch=$(realpath "$build/tools/batch/vortanik-batch")
for b in "$checker" "$batch"; do
  [ -x "$b" ] || { echo "no $b: build it first (see the top of this script)"; exit 1; }
done
reps=${REPS:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

python3 bench/gen_bench.py pins 300 "$dir/pins.ibs"
python3 bench/gen_bench.py findings 200 "$dir/findings.ibs"
python3 - "$dir" "$files" <<'PY'
import os, re, sys
dir, files = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(dir, 'lib'))
bases = [open(os.path.join(dir, n), 'rb').read() for n in ('pins.ibs', 'findings.ibs')]
for i in range(files):
    name = 'f%05d.ibs' % i
    data = re.sub(rb'(?m)^\[File Name\].*$', b'[File Name]     ' + name.encode(), bases[i % 2])
    open(os.path.join(dir, 'lib', name), 'wb').write(data)
PY
echo "$files files, $(du -sh "$dir/lib" | cut -f1); $reps runs each, medians; $(nproc) cores"

seconds() {  # seconds <command...>: wall clock of one run
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
per_file() { for f in lib/*.ibs; do "$checker" "$f"; done; }

cd "$dir"
declare -A t
for label in loop jobs1 jobs8; do
  times=()
  for ((i = 0; i < reps; i++)); do
    case $label in
      loop) times+=("$(seconds per_file)") ;;
      jobs1) times+=("$(seconds "$batch" --jobs 1 lib)") ;;
      jobs8) times+=("$(seconds "$batch" --jobs 8 lib)") ;;
    esac
  done
  t[$label]=$(printf '%s\n' "${times[@]}" | median)
done
awk -v l="${t[loop]}" -v a="${t[jobs1]}" -v b="${t[jobs8]}" 'BEGIN {
  printf "vortanik once per file  %7.2f s\n", l
  printf "vortanik-batch --jobs 1 %7.2f s  (%.2f x the per-file loop)\n", a, (l > 0) ? a / l : 0
  printf "vortanik-batch --jobs 8 %7.2f s  (%.2f x faster than --jobs 1)\n", b, (b > 0) ? a / b : 0 }'
