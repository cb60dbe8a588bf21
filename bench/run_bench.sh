#!/usr/bin/env bash
# Times the checker on large generated files beside the floor programs (bench_floor: read, split
# into tokens, strtod every numeric token; bench_floor_fast: the same work done with block reads,
# memchr, tokens in place and from_chars) and the library's check_file, all pinned to one core,
# and prints for each file the median times, the ratios to both floors and of check_file to the
# program, the peak memory of the program and of load_file, and how the time grows when the
# input doubles (bench/measure.py does the runs).
#
#   bench/run_bench.sh [build-dir] [scale]
#
# build-dir: a build with the targets vortanik, bench_floor, bench_floor_fast, bench_check_file
# and bench_load_file (default build-release; make it with
# cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release).
# scale: 1 (default) gives the sizes below; 0.1 a quick run.
# Environment: CPU, the core to pin to (default 2); REPS, MIN_SECONDS and MAX_REPS, the least
# number of rounds, the checker time they add up to at least, the most rounds (5, 3, 200);
# DDR_SOURCE, the real IBIS 5.0 file whose models the last file repeats (default
# ../shared/corpus/real/MT40A512M16LY.ibs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
scale=${2:-1}
cpu=${CPU:-2}
ddr_source=${DDR_SOURCE:-../shared/corpus/real/MT40A512M16LY.ibs}
for b in vortanik bench_floor bench_floor_fast bench_check_file bench_load_file; do
  [ -x "$build/$b" ] || { echo "no $build/$b: build it first (see the top of this script)"; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

sz() { awk -v a="$1" -v s="$scale" 'BEGIN { v = int(a * s); if (v < 1) v = 1; print v }'; }

measure() { python3 bench/measure.py "$build" "$cpu" "$@"; }

scaling() {  # scaling <label> <file>: the time of the doubled file over that of the first
  awk -v l="$1" -v a="$(cat "$dir/small.time")" -v b="$(cat "$2.time")" \
    'BEGIN { printf "%-26s   doubling the input: time x %.2f\n", l, (a > 0) ? b / a : 0 }'
}

bench() {  # bench <kind> <amount> <label> <double amount>
  local kind=$1 amount=$2 label=$3 double=$4 file="$dir/$1.ibs"
  python3 bench/gen_bench.py "$kind" "$amount" "$file"
  measure "$label" "$file"
  mv "$file.time" "$dir/small.time"
  python3 bench/gen_bench.py "$kind" "$double" "$file"
  measure "$label (x2)" "$file"
  scaling "$label" "$file"
  rm -f "$file" "$file.time"
}

echo "$(realpath "$build"), core $cpu; medians over rounds of checker, floors and check_file"
bench models "$(sz 50)" "models, 100-row tables" "$(sz 100)"
bench pins "$(sz 20000)" "20000 pins, banded" "$(sz 40000)"
# A full matrix grows with the square of the pins: 1.415 times the pins doubles the file.
bench matrix "$(sz 5000)" "5000-pin full matrix" "$(sz 7071)"
bench findings "$(sz 1000000)" "a finding on every line" "$(sz 2000000)"
python3 bench/gen_bench.py findings "$(sz 1000000)" "$dir/findings.ibs"
measure "findings, output to file" "$dir/findings.ibs" "$dir/findings.out"
rm -f "$dir/findings.ibs" "$dir/findings.out"
# A file of IBIS 5.0 checked by its own version, per byte beside the 2.1 models file; its models
# come from a real file of the shared corpus.
if [ -f "$ddr_source" ]; then
  python3 bench/gen_bench.py models "$(sz 50)" "$dir/models.ibs"
  python3 bench/gen_bench.py ddr "$(sz 50)" "$dir/ddr.ibs" "$ddr_source"
  python3 bench/per_byte.py "$build" "$cpu" "$dir/models.ibs" "$dir/ddr.ibs"
else
  echo "no $ddr_source: the IBIS 5.0 file is left out"
fi
