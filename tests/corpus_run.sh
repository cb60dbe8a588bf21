#!/usr/bin/env bash
# Checks every real IBIS file of the shared corpus, and copies of it whose version line says 2.1
# or 1.1 or whose line ends are CR LF, with the given (sanitizer) build of the checker.
# Each run must end with status 0, 2 or 3, print nothing on standard error, write no file and
# open nothing outside the .ibs file's directory (the last is checked when strace is there).
#
#   tests/corpus_run.sh <checker binary> [corpus directory]
set -u
bin=$(realpath "$1")
corpus=${2:-$(dirname "$0")/../../shared/corpus/real}
if [ ! -d "$corpus" ]; then
  echo "corpus_run: no corpus at $corpus, nothing to check"
  exit 0
fi
corpus=$(realpath "$corpus")
have_strace=0
command -v strace > /dev/null && strace -f -o /dev/null true 2> /dev/null && have_strace=1
[ $have_strace = 1 ] || echo "corpus_run: strace not usable, file accesses not checked"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 runs=0

variant() {  # variant <kind> <source> <destination>
  python3 - "$1" "$2" "$3" <<'PY'
import re, sys
kind, src, dst = sys.argv[1:]
data = open(src, 'rb').read()
if kind in ('2.1', '1.1'):
    data = re.sub(rb'(?im)^(\[IBIS[ _]Ver\][ \t]*)[^ \t\r\n|]*', lambda m: m.group(1) + kind.encode(), data, count=1)
elif kind == 'crlf':
    data = data.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n')
open(dst, 'wb').write(data)
PY
}

check_one() {  # check_one <directory> <file name>
  local dir=$1 name=$2 status before after
  runs=$((runs + 1))
  before=$(cd "$dir" && find . -printf '%p %s %T@\n' | sort)
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1 \
    "$bin" "$name" > "$work/out" 2> "$work/err")
  status=$?
  if [ $have_strace = 1 ]; then
    # Leak checking does not work under ptrace, so the accesses are traced in a second run.
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o "$work/trace" \
      -e trace=open,openat,creat,mkdir,rename,unlink,truncate "$bin" "$name" > /dev/null 2>&1)
  fi
  after=$(cd "$dir" && find . -printf '%p %s %T@\n' | sort)
  local problem=""
  case $status in 0|2|3) ;; *) problem="exit status $status" ;; esac
  [ -s "$work/err" ] && problem="$problem; standard error: $(head -c 300 "$work/err")"
  [ "$before" != "$after" ] && problem="$problem; the directory changed"
  if [ $have_strace = 1 ]; then
    # Only the program's own accesses count: the loader and the sanitizer runtime read system
    # files, and a relative path is inside the directory the check runs in.
    local bad
    bad=$(grep -E 'open|creat|mkdir|rename|unlink|truncate' "$work/trace" \
      | grep -vE '"(/lib|/usr/lib|/etc/ld\.so|/proc/|/sys/|/dev/)' \
      | grep -E '"/' | grep -vF "\"$dir/" | head -3)
    [ -n "$bad" ] && problem="$problem; access outside the directory: $bad"
    bad=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(|mkdir\(|rename\(|unlink\(|truncate\(' "$work/trace" \
      | grep -vE '"(/proc/|/dev/)' | head -3)
    [ -n "$bad" ] && problem="$problem; writes: $bad"
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "FAIL $name (${dir##*/}): $problem"
  fi
}

for src in "$corpus"/*.ibs; do
  base=$(basename "$src")
  for kind in asis 2.1 1.1 crlf; do
    dir="$work/$kind-${base%.ibs}"
    mkdir -p "$dir"
    cp "$corpus"/*.pkg "$dir"/ 2> /dev/null
    variant "$kind" "$src" "$dir/$base"
    check_one "$dir" "$base"
    rm -rf "$dir"
  done
done
echo "corpus_run: $runs runs, $failures failed"
[ $failures = 0 ]
