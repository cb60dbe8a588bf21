#!/usr/bin/env bash
# Times the check of one generated component with many pins, a mapping line for each pin and
# thousands of differential pairs, all valid, so the time is that of the look-ups alone.
#
#   bench/component_bench.sh [build-dir] [pins]
set -euo pipefail
build=${1:-build}
pins=${2:-20000}
bin="$build/vortanik"
[ -x "$bin" ] || { echo "no $bin: build first (cmake -S . -B $build && cmake --build $build)"; exit 1; }
[ "$pins" -le 99999 ] || { echo "pin names have at most 5 characters: at most 99999 pins"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/bench.ibs"

# Every tenth pin is a supply pin on the buses the signal pins use; pairs join neighbours.
awk -v pins="$pins" 'BEGIN {
  print "[IBIS Ver] 2.1"
  print "[File Name] bench.ibs"
  print "[File Rev] 1.0"
  print "[Component] BIG"
  print "[Manufacturer] M"
  print "[Package]"
  print "R_pkg 0.2 0.1 0.3"
  print "L_pkg 3n 2n 4n"
  print "C_pkg 0.5p 0.4p 0.6p"
  print "[Pin] signal_name model_name"
  for (i = 1; i <= pins; i++) {
    if (i % 20 == 0) printf "%d VSS%d GND\n", i, i
    else if (i % 10 == 0) printf "%d VDD%d POWER\n", i, i
    else printf "%d SIG%d buf%d\n", i, i, i % 50
  }
  print "[Pin Mapping] pulldown_ref pullup_ref"
  for (i = 1; i <= pins; i++) printf "%d GNDBUS%d VDDBUS%d\n", i, int(i / 1000), int(i / 1000)
  print "[Diff Pin] inv_pin vdiff tdelay_typ"
  for (i = 1; i + 1 <= pins; i += 4) if (i % 10 != 9) printf "%d %d 0.1 1n\n", i, i + 1
  for (m = 0; m < 50; m++) {
    printf "[Model] buf%d\nModel_type Input\nVinl = 0.8\nVinh = 2.0\nC_comp 5p 4p 6p\n", m
    print "[Voltage Range] 5.0 4.5 5.5"
  }
  print "[End]"
}' > "$file"

echo "file: $(wc -l < "$file") lines, $pins pins"
start=$(date +%s.%N)
"$bin" "$file" > "$dir/out.txt"
end=$(date +%s.%N)
tail -n 3 "$dir/out.txt"
awk -v s="$start" -v e="$end" 'BEGIN { printf "check: %.3f s\n", e - s }'
