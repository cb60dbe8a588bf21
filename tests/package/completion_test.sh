#!/usr/bin/env bash
# The bash completions offer what each command takes: its options, the values of an option, and
# IBIS files (any case of .ibs) and directories where a path goes.
#
#   completion_test.sh <completions directory>
set -u
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -f $bash_completion ]; then
  echo "completion_test: SKIPPED: bash-completion is not installed (scripts/setup installs it)"
  exit 77
fi
completions=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/models/sub dir" "$work/models/lib"
touch "$work/models/"{a.ibs,B.IBS,c.Ibs,notes.txt,report.html,x.pkg,deck.cir} "$work/models/lib/d.ibs"

# complete <command word> ... <word being completed>: the candidates, sorted, one per line.
complete_words() {
  (cd "$work/models" && bash --norc --noprofile -c '
    source "$1"; source "$2/$3"; shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    fn=$(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' _ "$bash_completion" "$completions" "$@")
}

failures=0
# command | words after the command, the last one being completed ('' for an empty word) | expected
while IFS='|' read -r command words expected; do
  [ -z "$command" ] && continue
  eval "args=($words)"
  got=$(complete_words "$command" "${args[@]}" | paste -sd' ')
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $command $words: got \"$got\", expected \"$expected\""
    failures=$((failures + 1))
  fi
done <<'TABLE'
vortanik-batch|--fo|--format
vortanik-batch|--ver|--verbose --version
vortanik-batch|--m|--max-findings
vortanik-batch|--on|--only-2.1
vortanik-batch|--only-2.1 ''|B.IBS a.ibs c.Ibs lib sub dir
vortanik-batch|-f j|json junit
vortanik-batch|--format=sa|sarif
vortanik-batch|-o r|report.html
vortanik-batch|-- --|
vortanik-batch|--format ''|json junit sarif text
vortanik-batch|--format s|sarif
vortanik-batch|''|B.IBS a.ibs c.Ibs lib sub dir
vortanik-batch|--jobs 4 l|lib
vortanik-batch|--base ''|lib sub dir
vortanik-batch|--output r|report.html
vortanik-plot|--s|--svg
vortanik-plot|''|B.IBS a.ibs c.Ibs lib sub dir
vortanik-plot|--output ''|lib report.html sub dir
vortanik-plot|--svg ''|lib sub dir
vortanik-plot|a.ibs --|-- --help --only-2.1 --output --svg --version
vortanik-plot|--o|--only-2.1 --output
vortanik-plot|-o r|report.html
vortanik-plot|--svg=l|lib
vortanik-spice|-o ''|deck.cir lib sub dir
vortanik-spice|--co|--component --corner
vortanik-spice|--corner ''|max min typ
vortanik-spice|-c t|typ
vortanik-spice|--ver|--verify --version
vortanik-spice|--on|--only-2.1
vortanik-spice|''|B.IBS a.ibs c.Ibs lib sub dir
vortanik-spice|--model ''|
TABLE
[ $failures = 0 ] && echo "completion_test: all completions as expected" || exit 1
