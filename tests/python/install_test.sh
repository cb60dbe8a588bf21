#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and imports the module from there, with no
# path into the build tree: it must lie inside the prefix, find the installed shared library by
# itself, and check the bundled example as the installed program does.
#
#   install_test.sh <build dir> <python> <module dir, relative to the prefix> <example .ibs>
set -euo pipefail
build=$(realpath "$1")
python=$2
site=$3
example=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
module=$(find "$prefix/$site" -maxdepth 1 -name 'vortanik*.so' | head -n 1)
[ -n "$module" ] || { echo "no module in $prefix/$site:"; cat "$work/install.log"; exit 1; }
if find "$work" -path "$prefix" -prune -o -name 'vortanik*' -print | grep -q .; then
  echo "installed outside the prefix"; exit 1
fi

cd "$(dirname "$example")"
"$prefix/bin/vortanik" "$(basename "$example")" > "$work/expected" || true
env -u LD_LIBRARY_PATH PYTHONPATH="$prefix/$site" PYTHONDONTWRITEBYTECODE=1 "$python" - \
    "$prefix" "$(basename "$example")" "$work/expected" <<'PY'
import sys
import vortanik

prefix, example, expected = sys.argv[1:]
assert vortanik.__file__.startswith(prefix + "/"), vortanik.__file__
with open("/proc/self/maps") as maps:
    libraries = {line.split()[-1] for line in maps if "libvortanik.so" in line}
assert libraries and all(path.startswith(prefix + "/") for path in libraries), libraries
result = vortanik.check(example)
with open(expected, "rb") as f:
    assert result.output.encode("utf-8", "surrogateescape") == f.read(), result.output
print("installed module:", vortanik.__file__, "ok")
PY
