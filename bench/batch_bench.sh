#!/usr/bin/env bash
# Times vortanik-batch over a generated model library against running vortanik once per file:
# the text report (the default, which keeps no findings) and the JSON report (which keeps them
# all), each with --jobs 1 and --jobs 8 (the median of a few runs each), and how many times
# faster 8 threads are than 1. Not a test: the figures depend on the machine and on what else runs on it.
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
runs=(loop "text 1" "text 8" "json 1" "json 8")
for label in "${runs[@]}"; do
  times=()
  for ((i = 0; i < reps; i++)); do
    if [ "$label" = loop ]; then
      times+=("$(seconds per_file)")
    else
      read -r format jobs <<< "$label"
      times+=("$(seconds "$batch" --format "$format" --jobs "$jobs" --output "$dir/report" lib)")
    fi
  done
  t[$label]=$(printf '%s\n' "${times[@]}" | median)
done
printf 'vortanik once per file            %7.2f s\n' "${t[loop]}"
for format in text json; do
  awk -v f="$format" -v l="${t[loop]}" -v a="${t[$format 1]}" -v b="${t[$format 8]}" 'BEGIN {
    printf "vortanik-batch --format %-5s -j 1 %7.2f s  (%.2f of the time of the per-file loop)\n", f, a, (l > 0) ? a / l : 0
    printf "vortanik-batch --format %-5s -j 8 %7.2f s  (%.2f x faster than -j 1)\n", f, b, (b > 0) ? a / b : 0 }'
done
