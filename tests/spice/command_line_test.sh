#!/usr/bin/env bash
# vortanik-spice's command line: its exit statuses, what it writes where, and what it refuses.
# None of these cases runs ngspice, but one, whose ngspice cannot be found.
#
#   command_line_test.sh <vortanik-spice> <test files directory>
set -u
program=$(realpath "$1")
files=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/*.ibs "$work"/
cd "$work"
failures=0

# expect <status> <text the output holds, or ""> -- <arguments>
expect() {
  local status=$1 text=$2
  shift 3
  "$program" "$@" > out.txt 2> err.txt
  local got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL: vortanik-spice $*: status $got, expected $status"; cat err.txt
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" out.txt err.txt; then
    echo "FAIL: vortanik-spice $*: no \"$text\" in its output"; cat out.txt err.txt | head -5
    failures=$((failures + 1))
  fi
}

expect 0 "Usage: vortanik-spice" -- --help
expect 0 "vortanik-spice V" -- --version
expect 2 "no IBIS file named" --
expect 2 "unknown option --frobnicate" -- --frobnicate handmade.ibs
expect 2 "--corner is typ, min or max" -- --corner fast handmade.ibs
expect 2 "--model given twice" -- -m drv -m rcv handmade.ibs
expect 2 "--tolerance needs a percentage" -- --verify --tolerance x handmade.ibs
expect 2 "will not write the netlist over an IBIS or package file" -- -o other.ibs handmade.ibs
expect 2 "--list writes nothing" -- --list --verify handmade.ibs
expect 2 "cannot be read" -- missing.ibs
expect 2 "the file has no [Model] nosuch" -- -m nosuch handmade.ibs
expect 2 "has no pin 9" -- --component HANDMADE --pin 9 handmade.ibs
expect 2 "uses model drv, not rcv" -- --component HANDMADE --pin 1 -m rcv handmade.ibs
expect 2 "--component and --pin go together" -- --pin 1 handmade.ibs
expect 3 "neither [Pullup Reference] nor [Voltage Range]" -- -m no_rail norail.ibs
[ -s out.txt ] && { echo "FAIL: a netlist was written for a model that cannot be simulated"; failures=$((failures + 1)); }
expect 4 "cannot run /nonexistent/ngspice" -- --verify --ngspice /nonexistent/ngspice -m drv handmade.ibs

# --list: one line per model, its type, ports and subcircuits.
expect 0 "" -- --list handmade.ibs
grep -qx "drv  Output  PAD IN  drv_typ" out.txt || { echo "FAIL: --list: $(cat out.txt)"; failures=$((failures + 1)); }
grep -qx "rcv  Input  PAD  rcv_typ" out.txt || { echo "FAIL: --list: $(cat out.txt)"; failures=$((failures + 1)); }

# The netlist to standard output, or to a file that is written whole; corners asked for.
expect 0 ".subckt drv_typ PAD IN" -- -m drv handmade.ibs
grep -q "^.subckt rcv_typ" out.txt && { echo "FAIL: -m drv wrote rcv"; failures=$((failures + 1)); }
expect 0 "" -- -m rcv -c max -o rcv.cir handmade.ibs
grep -q "^.subckt rcv_max PAD$" rcv.cir || { echo "FAIL: rcv.cir: $(head -3 rcv.cir)"; failures=$((failures + 1)); }
[ -s out.txt ] && { echo "FAIL: -o wrote to standard output too"; failures=$((failures + 1)); }
ls ./*.part* > /dev/null 2>&1 && { echo "FAIL: a partial netlist was left behind"; failures=$((failures + 1)); }

# A name from the file becomes an identifier; the original stays in a comment only.
sed 's/^\[Model\] drv$/[Model] d;rv.x/; s/ drv / d;rv.x /' handmade.ibs > named.ibs
sed -i 's/^\[File Name\] handmade.ibs/[File Name] named.ibs/' named.ibs
expect 0 ".subckt d_rv_x_typ PAD IN" -- named.ibs
grep -q "^\* \[Model\] d;rv.x (Output)" out.txt || { echo "FAIL: the original name is not in a comment"; failures=$((failures + 1)); }

# has <file> <grep options> <pattern>: the file holds a line that matches.
has() {
  local file=$1
  shift
  grep -q "$@" "$file" || { echo "FAIL: no line $* in $file:"; head -20 "$file"; failures=$((failures + 1)); }
}

# A file of IBIS 3.0 and later is read by its own version (newer.ibs is 5.0, whose model names
# may have 40 characters: two alike in their first 20 keep their own identifiers); --only-2.1
# reads as vortanik does and refuses it. --list names what is not simulated and why, the model
# selectors, and the keywords read over.
expect 0 "" -- --list newer.ibs
has out.txt -x "io_selectable_drive_strength_25_ohm_each  I/O  PAD IN EN  io_selectable_drive_strength_25_ohm_each_typ"
has out.txt -x "io_selectable_drive_strength_50_ohm_each  I/O  PAD IN EN  io_selectable_drive_strength_50_ohm_each_typ"
has out.txt "^ser  Series  -  not simulated: Model_type Series is a series element between two pins"
has out.txt "^diff_tx  Output_diff  -  not simulated: Model_type Output_diff is a true differential buffer"
has out.txt -x "\[Model Selector\] io_sel (line 19): io_selectable_drive_strength_25_ohm_each (the default), io_selectable_drive_strength_50_ohm_each"
has out.txt "^not modelled: \[ISSO PU\] (first at line 37), \[ISSO PD\] (first at line 41): read by the checker but not in the subcircuits"
has out.txt "^not modelled: \[R Series\] and its kin (first at line 70): read by the checker but not in the subcircuits"
expect 2 "cannot be read as an IBIS file of 2.1 or before (--only-2.1)" -- --only-2.1 newer.ibs
expect 0 ".subckt drv_typ PAD IN" -- --only-2.1 -m drv handmade.ibs
expect 3 "Model_type Series is a series element" -- -m ser newer.ibs

# A pin whose model is a [Model Selector]: each of the selector's models behind the pin's
# package, or the one --model names; what is not modelled on standard error and atop the
# netlist.
expect 0 "uses [Model Selector] io_sel: each of its 2 models is written" -- --component NEWER --pin 1 newer.ibs
[ "$(grep -c '^\.subckt' out.txt)" = 2 ] || { echo "FAIL: the selector's two models: $(grep '^\.subckt' out.txt)"; failures=$((failures + 1)); }
has out.txt "^\* not modelled: \[ISSO PU\] (first at line 37)"
has err.txt "^vortanik-spice: not modelled: \[R Series\] and its kin (first at line 70)"
expect 0 "" -- --component NEWER --pin 1 -m io_selectable_drive_strength_50_ohm_each newer.ibs
[ "$(grep '^\.subckt' out.txt)" = ".subckt io_selectable_drive_strength_50_ohm_each_typ PAD IN EN" ] || { echo "FAIL: -m io_selectable_drive_strength_50_ohm_each: $(grep '^\.subckt' out.txt)"; failures=$((failures + 1)); }
expect 2 "uses [Model Selector] io_sel, which does not list ser" -- --component NEWER --pin 1 -m ser newer.ibs

[ $failures = 0 ] && echo "command_line_test: all as expected" || exit 1
