#!/usr/bin/env bash
# Times the checker against the floor program (read, split into tokens, strtod every numeric
# token) on large generated files, in the same run and pairwise, and prints for each file the
# median times, their ratio, the checker's peak memory, and how the time grows when the input
# doubles.
#
#   bench/run_bench.sh [build-dir] [scale]
#
# build-dir: a build with the targets vortanik and bench_floor (default build-release; make it
# with cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release).
# scale: 1 (default) gives the sizes below; 0.1 a quick run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
scale=${2:-1}
for b in "$build/vortanik" "$build/bench_floor"; do
  [ -x "$b" ] || { echo "no $b: build it first (see the top of this script)"; exit 1; }
done
checker=$(realpath "$build/vortanik")
floor=$(realpath "$build/bench_floor")
reps=${REPS:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

sz() { awk -v a="$1" -v s="$scale" 'BEGIN { v = int(a * s); if (v < 1) v = 1; print v }'; }

# run <out> <binary> <file>: prints "seconds peak_kb" of one run (wall clock of the whole
# process, peak resident size from /usr/bin/time). An output file is removed before the clock
# starts: truncating the one the run before wrote would charge this run with freeing it.
run() {
  local out=$1 bin=$2 file=$3 start end
  [ "$out" = /dev/null ] || rm -f "$out"
  start=$(date +%s%N)
  (cd "$dir" && /usr/bin/time -f "%M" -o "$dir/time" "$bin" "$(basename "$file")" > "$out" 2>/dev/null) || true
  end=$(date +%s%N)
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }') $(tail -n 1 "$dir/time")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure <label> <file> <output>: pairwise runs, medians, ratio, peak memory.
measure() {
  local label=$1 file=$2 out=$3 i tc=() tf=() mem=0 t m
  for ((i = 0; i < reps; i++)); do
    read -r t m < <(run "$out" "$checker" "$file"); tc+=("$t"); [ "$m" -gt "$mem" ] && mem=$m
    read -r t m < <(run /dev/null "$floor" "$file"); tf+=("$t")
  done
  local mc mf mb
  mc=$(printf '%s\n' "${tc[@]}" | median)
  mf=$(printf '%s\n' "${tf[@]}" | median)
  mb=$(stat -c %s "$file")
  awk -v l="$label" -v c="$mc" -v f="$mf" -v m="$mem" -v b="$mb" 'BEGIN {
    r = (f > 0) ? c / f : 0
    limit = 2 * b / 1024 + 16 * 1024
    printf "%-24s %8.1f MB  checker %6.2f s  floor %6.2f s  ratio %5.2f  peak %7.1f MB (limit %7.1f MB)\n",
           l, b / 1048576, c, f, r, m / 1024, limit / 1024 }'
  echo "$mc" > "$dir/last_time"
}

scaling() {  # scaling <label> <time small> <time large>
  awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-24s doubling the input: time x %.2f\n", l, (a > 0) ? b / a : 0 }'
}

bench() {  # bench <kind> <amount> <label>
  local kind=$1 amount=$2 label=$3 small large double
  python3 bench/gen_bench.py "$kind" "$amount" "$dir/$kind.ibs"
  measure "$label" "$dir/$kind.ibs" /dev/null; small=$(cat "$dir/last_time")
  double=$4
  python3 bench/gen_bench.py "$kind" "$double" "$dir/$kind.ibs"
  measure "$label (x2)" "$dir/$kind.ibs" /dev/null; large=$(cat "$dir/last_time")
  scaling "$label" "$small" "$large"
  rm -f "$dir/$kind.ibs"
}

echo "checker: $checker; floor: $floor; $reps pairwise runs each, medians"
bench models "$(sz 50)" "models, 100-row tables" "$(sz 100)"
bench pins "$(sz 20000)" "20000 pins, banded" "$(sz 40000)"
# A full matrix grows with the square of the pins: 1.415 times the pins doubles the file.
bench matrix "$(sz 5000)" "5000-pin full matrix" "$(sz 7071)"
bench findings "$(sz 1000000)" "a finding on every line" "$(sz 2000000)"
python3 bench/gen_bench.py findings "$(sz 1000000)" "$dir/findings.ibs"
measure "findings, output to file" "$dir/findings.ibs" "$dir/findings.out"
