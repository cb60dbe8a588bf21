#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, then builds a small outside program against
# it twice, through find_package (shared and static library) and through pkg-config, and checks
# that each prints what the installed program prints for the bundled example.
#
#   install_consumer.sh <build dir> <source dir>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for f in bin/vortanik include/vortanik/vortanik.hpp; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
libdir=$(dirname "$(find "$prefix" -name 'libvortanik.so.2' | head -n 1)")
[ -n "$libdir" ] && [ -e "$libdir/libvortanik.a" ] && [ -L "$libdir/libvortanik.so" ] ||
  { echo "libraries not installed as expected under $prefix"; exit 1; }
soname=$(objdump -p "$libdir/libvortanik.so.2" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libvortanik.so.2 ] || { echo "SONAME is '$soname'"; exit 1; }

example=$source/examples/buffer.ibs
expected=$work/expected
(cd "$(dirname "$example")" && "$prefix/bin/vortanik" buffer.ibs > "$expected") || true

run() {  # run <label> <program>: the program's output, less its first line, is the program's
  local label=$1 program=$2
  (cd "$(dirname "$example")" && LD_LIBRARY_PATH=$libdir "$program" buffer.ibs > "$work/$label.out")
  head -n 1 "$work/$label.out" | grep -Eq '^V2\.1\.15 (passed|failed) 0 ' ||
    { echo "$label: $(head -n 1 "$work/$label.out")"; exit 1; }
  tail -n +2 "$work/$label.out" | cmp -s - "$expected" ||
    { echo "$label: output differs from the installed program's"; exit 1; }
  echo "$label: ok"
}

cmake -S "$source/tests/api/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  > "$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/consumer" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
run find_package "$work/consumer/consumer"
run find_package_static "$work/consumer/consumer_static"

export PKG_CONFIG_PATH=$libdir/pkgconfig
c++ -std=c++17 "$source/tests/api/consumer/consumer.cpp" -o "$work/consumer_pc" \
  $(pkg-config --cflags --libs vortanik)
run pkg-config "$work/consumer_pc"
