#!/usr/bin/env bash
# vortanik-plot's command line: each case runs the program in a fresh directory holding a small
# valid file (good.ibs) and checks the exit status and which files exist afterwards.
#
#   command_line_test.sh <vortanik-plot> <work directory> [<corpus of real files>]
set -u
program=$(realpath "$1")
work=$2
corpus=${3:-}
rm -rf "$work"
mkdir -p "$work"
failures=0

good='[IBIS Ver] 2.1
[File Name] good.ibs
[File Rev] 1
[Component] C
[Manufacturer] M
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 io buf
[Model] buf
Model_type Input
Vinl = 0.8
Vinh = 2.0
C_comp 3p 2p 4p
[Voltage Range] 3.3 3.0 3.6
[GND Clamp]
-3.3 -0.5 -0.4 -0.6
0 0 0 0
[End]'

# case <name> <expected status> <files that must exist, "!" before one that must not> -- <args>
case_() {
  local name=$1 status=$2
  shift 2
  local checks=()
  while [ "$1" != "--" ]; do checks+=("$1"); shift; done
  shift
  local dir="$work/$name"
  mkdir -p "$dir"
  printf '%s\n' "$good" > "$dir/good.ibs"
  printf '%s\n' "$good" > "$dir/GOOD2.IBS"
  printf '%s\n' "$good" > "$dir/bare.ibs"
  cp "$dir/good.ibs" "$dir/notes.txt"
  : > "$dir/empty.ibs"
  local actual
  (cd "$dir" && "$program" "$@" > stdout 2> stderr)
  actual=$?
  if [ "$actual" != "$status" ]; then
    echo "FAIL $name: status $actual, expected $status"
    sed 's/^/  stderr: /' "$dir/stderr"
    failures=$((failures + 1))
  fi
  for check in "${checks[@]}"; do
    if [ "${check:0:1}" = "!" ]; then
      [ ! -e "$dir/${check:1}" ] || { echo "FAIL $name: ${check:1} exists"; failures=$((failures + 1)); }
    else
      [ -s "$dir/$check" ] || { echo "FAIL $name: no $check"; failures=$((failures + 1)); }
    fi
  done
  # The input is never changed.
  if ! cmp -s "$dir/good.ibs" <(printf '%s\n' "$good"); then
    echo "FAIL $name: good.ibs was changed"
    failures=$((failures + 1))
  fi
}

case_ default_name            0 good.html                 -- good.ibs
case_ upper_case_extension    0 GOOD2.html                -- GOOD2.IBS
case_ name_without_extension  0 bare.html                 -- bare
case_ output_named            0 report.html '!good.html' -- --output report.html good.ibs
case_ output_equals_form      0 r.html                    -- --output=r.html good.ibs
case_ svg_directory_made      0 good.html plots/a/buf-gnd-clamp.svg -- --svg plots/a good.ibs
case_ to_standard_output      0 stdout '!good.html'       -- --output - good.ibs
case_ help                    0 stdout                    -- --help
case_ version                 0 stdout                    -- --version
case_ no_file                 2 stderr                    --
case_ two_files               2 stderr '!good.html'       -- good.ibs bare.ibs
case_ unknown_option          2 stderr '!good.html'       -- --colour good.ibs
case_ output_without_value    2 stderr                    -- good.ibs --output
case_ output_twice            2 stderr '!a.html'          -- -o a.html -o b.html good.ibs
case_ output_is_the_input     2 stderr                    -- --output good.ibs good.ibs
case_ output_is_a_pkg_file    2 stderr '!x.pkg'           -- --output x.pkg good.ibs
case_ not_named_ibs           3 stderr '!notes.txt.html' '!notes.html' -- notes.txt
case_ missing_file            3 stderr '!absent.html'     -- absent.ibs
case_ empty_file              3 stderr '!empty.html'      -- empty.ibs
case_ output_directory_absent 1 stderr                    -- --output no/such/dir/r.html good.ibs
case_ svg_directory_is_a_file 1 stderr                    -- --svg good.ibs good.ibs

# A link to the input, as --output, must not be written through.
dir="$work/output_is_the_input_by_link"
mkdir -p "$dir"
printf "%s\n" "$good" > "$dir/good.ibs"
ln -sf good.ibs "$dir/link.html"
(cd "$dir" && "$program" --output ./link.html good.ibs > /dev/null 2>&1)
[ $? = 2 ] || { echo "FAIL output_is_the_input_by_link: status not 2"; failures=$((failures + 1)); }
cmp -s "$dir/good.ibs" <(printf '%s\n' "$good") || { echo "FAIL link: input changed"; failures=$((failures + 1)); }

# What the help and version say.
grep -q 'Exit status: 0 the report was written' "$work/help/stdout" || { echo "FAIL help text"; failures=$((failures + 1)); }
grep -qx 'vortanik-plot V2.1.15' "$work/version/stdout" || { echo "FAIL version text"; failures=$((failures + 1)); }
grep -q '</html>' "$work/to_standard_output/stdout" || { echo "FAIL page on stdout"; failures=$((failures + 1)); }
# A real file of IBIS 3.2 is checked by the rules of 3.2 and its models drawn; with --only-2.1 it
# is refused as vortanik refuses it, and the page says why.
real=$corpus/hct1g08.ibs
if [ -f "$real" ]; then
  grep -qE '^\[IBIS Ver\] +3\.2\b' "$real" || { echo "FAIL $real no longer declares 3.2"; failures=$((failures + 1)); }
  dir="$work/real_newer_file"
  mkdir -p "$dir"
  cp "$real" "$dir/"
  (cd "$dir" && "$program" --output newer.html hct1g08.ibs > /dev/null &&
    "$program" --only-2.1 --output only.html hct1g08.ibs > /dev/null) ||
    { echo "FAIL real_newer_file: status not 0"; failures=$((failures + 1)); }
  grep -q ' · IBIS 3.2 checker' "$dir/newer.html" && grep -q '<figure class="plot"' "$dir/newer.html" ||
    { echo "FAIL real_newer_file: not checked by 3.2, or nothing drawn"; failures=$((failures + 1)); }
  grep -q 'Not checked' "$dir/only.html" && grep -q 'With --only-2.1 only files of IBIS 1.x and 2.x' "$dir/only.html" &&
    grep -q 'IBIS Version Cannot Be Determined' "$dir/only.html" && ! grep -q '<figure' "$dir/only.html" ||
    { echo "FAIL real_newer_file: not refused with --only-2.1"; failures=$((failures + 1)); }
else
  echo "command line: no corpus of real files at '$corpus', the 3.2 file not tried"
fi

# No half-written page is left behind by a failed run.
if ls "$work"/*/*.part* > /dev/null 2>&1; then echo "FAIL: partial page left"; failures=$((failures + 1)); fi

[ $failures = 0 ] && echo "command line: all cases pass"
exit $((failures != 0))
