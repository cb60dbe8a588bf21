#!/usr/bin/env bash
# Times one check of a large generated IBIS 2.1 file (header, comment and data lines) and, for
# scale, `wc -l` on the same file. Prints the throughput of both.
#
#   bench/scan_bench.sh [build-dir] [megabytes]
set -euo pipefail
build=${1:-build}
megabytes=${2:-50}
bin="$build/vortanik"
[ -x "$bin" ] || { echo "no $bin: build first (cmake -S . -B $build && cmake --build $build)"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/bench.ibs"

# About 64 bytes a line; blocks of comment, header text and table-like data lines.
lines=$((megabytes * 1024 * 1024 / 64))
awk -v lines="$lines" 'BEGIN {
  print "[IBIS Ver]      2.1"
  print "[File Name]     bench.ibs"
  print "[File Rev]      1.0"
  print "[Notes]         Generated for timing the scanner."
  n = 4; block = 0
  while (n < lines) {
    block++
    printf "| block %d: a comment line that the scanner classifies and drops\n", block
    printf "           notes line %d of the header text, joined to the notes\n", block
    printf "[Component]     comp%d\n", block
    for (i = 0; i < 20; i++) printf "%-6d signal_%-8d model_%-8d 0.15  2.5nH  0.4pF\n", i, i, block
    printf "[Model]         model_%d\n", block
    for (i = 0; i < 20; i++) printf "%-10.3f %10.4fmA %10.4fmA %10.4fmA  | comment\n", i / 10.0, i, i, i
    printf "|\n"
    n += 45
  }
  print "[End]"
}' > "$file"

bytes=$(stat -c %s "$file")
mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')
echo "file: $mb MB, $(wc -l < "$file") lines"

time_of() {  # seconds for one run of the command, output discarded
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null || true
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

t_check=$(time_of "$bin" "$file")
t_wc=$(time_of wc -l "$file")
awk -v mb="$mb" -v t="$t_check" 'BEGIN { printf "vortanik: %6.3f s  %7.1f MB/s\n", t, mb / t }'
awk -v mb="$mb" -v t="$t_wc" 'BEGIN { printf "wc -l:    %6.3f s  %7.1f MB/s\n", t, mb / t }'
