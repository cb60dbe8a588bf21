#!/usr/bin/env bash
# Makes the Debian packages from a tree for the prefix /usr, checks what they hold, unpacks them
# into a temporary root and runs the unpacked programs beside the build tree's on the bundled
# example and on real files; lintian must report no error.
#
#   deb_test.sh <cmake> <cpack> <build dir> <source dir> <version> <deb release> <ABI>
#                     <vortanik> [<name>=<build tree program> ...] [python=<python>]
#
# Exits 77 (skipped) only when a tool it needs is missing; scripts/setup installs them all.
set -u
cmake=$1 cpack=$2 build=$3 source=$4 version=$5 release=$6 abi=$7 vortanik=$8
shift 8
python=
front_ends=()
for pair in "$@"; do
  case $pair in
    python=*) python=${pair#python=} ;;
    *) front_ends+=("$pair") ;;
  esac
done
for tool in "$cpack" dpkg-deb dpkg-shlibdeps lintian readelf pkg-config c++ man; do
  if ! command -v "$tool" > /dev/null; then
    echo "deb_test: SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- the packages -------------------------------------------------------------------------------
# Packages are made from a tree configured for the prefix /usr: only there do the library
# directory (multiarch) and the Python module's directory follow Debian's layout. A build tree
# configured otherwise (the default /usr/local) gets a sibling tree for /usr, built here from
# the same sources with the same generator as a release build: the packages are stripped, so
# debug information would be made only to be thrown away, and the comparisons below then also
# show that the release programs print what the tree under test prints.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
tree=$build
if [ "$(cached CMAKE_INSTALL_PREFIX)" != /usr ]; then
  tree=$work/tree
  jobs=$(nproc)
  [ "$jobs" -gt 6 ] && jobs=6
  if ! { "$cmake" -S "$source" -B "$tree" -G "$(cached CMAKE_GENERATOR)" \
           -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" \
           -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF &&
         "$cmake" --build "$tree" -j "$jobs"; } > "$work/tree.log" 2>&1; then
    tail -40 "$work/tree.log"
    echo "FAIL: configuring and building a tree for the prefix /usr"
    exit 1
  fi
fi
# The staging tree goes under the output directory, so nothing is written into the build tree.
if ! (cd "$tree" && "$cpack" -G DEB -B "$work/out") > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb_version=$version-$release
declare -A deb
packages=(vortanik "libvortanik$abi" libvortanik-dev)
[ -n "$python" ] && packages+=(python3-vortanik)
for package in "${packages[@]}"; do
  deb[$package]=$work/out/${package}_${deb_version}_$arch.deb
  [ -f "${deb[$package]}" ] || fail "no ${package}_${deb_version}_$arch.deb among: $(ls "$work/out")"
done
[ $failures = 0 ] || exit 1

field() { dpkg-deb -f "${deb[$1]}" "$2"; }
for package in "${!deb[@]}"; do
  for name in Maintainer Section Priority Description; do
    [ -n "$(field "$package" $name)" ] || fail "$package: no $name field"
  done
  # A synopsis and an extended description of more than one line.
  [ "$(field "$package" Description | wc -l)" -ge 3 ] || fail "$package: no extended description"
done
# Computed from the linked libraries, not written by hand.
for package in vortanik "libvortanik$abi"; do
  field "$package" Depends | grep -q 'libstdc++6' ||
    fail "$package: Depends lacks the C++ runtime: $(field "$package" Depends)"
done
field libvortanik-dev Depends | grep -qF "libvortanik$abi (= $deb_version)" ||
  fail "libvortanik-dev: Depends: $(field libvortanik-dev Depends)"
dpkg-deb --ctrl-tarfile "${deb[libvortanik$abi]}" | tar -xO ./shlibs 2> /dev/null |
  grep -qx "libvortanik $abi libvortanik$abi (>= $deb_version)" ||
  fail "libvortanik$abi: no shlibs line for libvortanik.so.$abi"

root=$work/root
for package in "${!deb[@]}"; do
  dpkg-deb -x "${deb[$package]}" "$root"
  # Ownership root, directories and programs 0755, everything else 0644.
  dpkg-deb -c "${deb[$package]}" | while read -r mode owner _ _ _ path _; do
    path=${path#./}
    case $mode in
      l*) continue ;;
      d*) want=drwxr-xr-x ;;
      *) case $path in usr/bin/*) want=-rwxr-xr-x ;; *) want=-rw-r--r-- ;; esac ;;
    esac
    [ "$mode" = "$want" ] || echo "FAIL: $package: $path is $mode, not $want"
    [ "$owner" = root/root ] || echo "FAIL: $package: $path is owned by $owner"
    case $path in
      '' | usr/ | usr/bin/* | usr/include/* | usr/lib/* | usr/share/*) ;;
      *) echo "FAIL: $package: $path is outside the install prefix /usr" ;;
    esac
  done > "$work/modes"
  if [ -s "$work/modes" ]; then cat "$work/modes"; failures=$((failures + 1)); fi
  [ -f "$root/usr/share/doc/$package/copyright" ] || fail "$package: no copyright file"
  [ -f "$root/usr/share/doc/$package/changelog.Debian.gz" ] || fail "$package: no changelog.Debian.gz"
done
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/vortanik/copyright" || fail "copyright is not in the machine-readable format"

# The library under its SONAME, its symlinks, and nothing left unstripped.
library=$(find "$root/usr/lib" -name "libvortanik.so.$abi.*" -type f)
libdir=$(dirname "$library")
[ -n "$library" ] || fail "no libvortanik.so.$abi.* in the packages"
readelf -d "$library" | grep -q "SONAME.*\[libvortanik.so.$abi\]" || fail "$library: SONAME is not libvortanik.so.$abi"
[ "$(readlink "$libdir/libvortanik.so.$abi")" = "$(basename "$library")" ] ||
  fail "libvortanik.so.$abi does not point to $(basename "$library")"
[ "$(readlink "$libdir/libvortanik.so")" = "libvortanik.so.$abi" ] ||
  fail "libvortanik.so does not point to libvortanik.so.$abi"
for binary in "$library" "$root"/usr/bin/* $(find "$root/usr/lib" -path '*python3*' -name '*.so'); do
  readelf -S "$binary" | grep -qE '\.symtab|\.debug_' && fail "$binary is not stripped"
done
readelf -S "$libdir/libvortanik.a" | grep -q '\.debug_' && fail "libvortanik.a keeps its debug information"

# Manual pages: compressed without a name or time stamp, and rendered without a warning.
pages=$(find "$root/usr/share/man" -type f)
for page in $pages; do
  case $page in *.gz) ;; *) fail "$page is not compressed"; continue ;; esac
  gzip -t "$page" || fail "$page is not a valid gzip file"
  [ "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' \n')" = 0000000000 ] ||
    fail "$page carries a file name or a time stamp (not gzip -n)"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" > /dev/null 2> "$work/man.err"
  [ -s "$work/man.err" ] && fail "$page: $(cat "$work/man.err")"
done
for page in man1/vortanik.1.gz man3/libvortanik.3.gz; do
  [ -f "$root/usr/share/man/$page" ] || fail "no $page"
done
# Each program comes with its page.
for program in "$root"/usr/bin/*; do
  [ -f "$root/usr/share/man/man1/$(basename "$program").1.gz" ] || fail "$(basename "$program") has no page"
done

# The documents of the tree, and with each front-end its page and its completion.
for doc in "$source"/docs/messages.md "$source"/docs/*.schema.json; do
  [ -f "$doc" ] || continue
  [ -f "$root/usr/share/doc/vortanik/$(basename "$doc")" ] || fail "$(basename "$doc") is not packaged"
done
for pair in "${front_ends[@]}"; do
  name=${pair%%=*}
  [ -f "$root/usr/share/bash-completion/completions/$name" ] || fail "$name has no completion"
done

# A plain install puts the same in the conventional places under any prefix, and leaves out what
# only the packages need.
if "$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1; then
  for path in bin/vortanik include/vortanik/vortanik.hpp share/man/man1/vortanik.1.gz \
              share/man/man3/libvortanik.3.gz; do
    [ -e "$work/prefix/$path" ] || fail "cmake --install: no $path"
  done
  for pair in "${front_ends[@]}"; do
    name=${pair%%=*}
    for path in bin/$name share/man/man1/$name.1.gz share/bash-completion/completions/$name; do
      [ -e "$work/prefix/$path" ] || fail "cmake --install: no $path"
    done
  done
  for doc in "$source"/docs/messages.md "$source"/docs/*.schema.json; do
    [ -f "$doc" ] || continue
    [ -f "$work/prefix/share/doc/vortanik/$(basename "$doc")" ] ||
      fail "cmake --install: no share/doc/vortanik/$(basename "$doc")"
  done
  [ -z "$(find "$work/prefix" -name copyright -o -name changelog.Debian.gz)" ] ||
    fail "cmake --install installs the packages' own files"
  [ -n "$(find "$work/prefix" -path '*/pkgconfig/vortanik.pc')" ] || fail "cmake --install: no vortanik.pc"
else
  cat "$work/install.log"
  fail "cmake --install --prefix"
fi

# --- the unpacked programs against the build tree's ---------------------------------------------
# Each check runs in its own directory holding the inputs, so both programs see the same files
# (the .pkg search included) under the same names.
cases=$work/cases
mkdir -p "$cases/example"
cp "$source/examples/buffer.ibs" "$cases/example/"
corpus=$source/../shared/corpus/real
if [ -d "$corpus" ]; then
  mkdir -p "$cases/pkg" "$cases/real" "$cases/real21"
  cp "$corpus/kicad_ibis_v2_1.ibs" "$corpus/kicad_ibis_v2_1.pkg" "$cases/pkg/"
  cp "$corpus/hct1g08.ibs" "$cases/real/"
  # The same file declaring 2.1, so that the whole 2.1 checker runs on it.
  sed -E '0,/^\[IBIS[ _]Ver\]/I s/^(\[IBIS[ _]Ver\][ \t]*)[^ \t\r|]*/\12.1/I' \
    "$corpus/hct1g08.ibs" > "$cases/real21/hct1g08.ibs"
  grep -qiE '^\[IBIS[ _]Ver\][[:space:]]*2\.1' "$cases/real21/hct1g08.ibs" ||
    fail "the 2.1 copy does not declare 2.1"
  chmod -R u+w "$cases"
else
  echo "deb_test: no shared corpus at $corpus, checking the bundled example only"
fi

# The unpacked programs find the unpacked library as the installed ones find the installed one.
compare() {  # compare <label> <directory> <built program> <installed program> <argument>...
  local label=$1 dir=$2 built=$3 installed=$4
  shift 4
  (cd "$dir" && "$built" "$@" > "$work/built.out" 2>&1; echo "status $?" >> "$work/built.out")
  (cd "$dir" && LD_LIBRARY_PATH=$libdir "$installed" "$@" > "$work/installed.out" 2>&1; echo "status $?" >> "$work/installed.out")
  if ! cmp -s "$work/built.out" "$work/installed.out"; then
    fail "$label: the installed program differs from the build tree's"
    diff "$work/built.out" "$work/installed.out" | head -20
  fi
  # Something besides the status line (a SARIF or JSON report may be a single line).
  grep -qv '^status ' "$work/built.out" || fail "$label: no output: $(cat "$work/built.out")"
}
for dir in "$cases"/*/; do
  for file in "$dir"*.ibs; do
    compare "vortanik $(basename "$dir")/$(basename "$file")" "$dir" "$vortanik" \
      "$root/usr/bin/vortanik" "$(basename "$file")"
  done
done
grep -q "File Passed" <(cd "$cases/example" && LD_LIBRARY_PATH=$libdir "$root/usr/bin/vortanik" buffer.ibs) ||
  fail "the installed vortanik does not pass the bundled example"

# The front-ends that the tree builds, each with the arguments that show its output.
for pair in "${front_ends[@]}"; do
  name=${pair%%=*} built=${pair#*=}
  [ -x "$root/usr/bin/$name" ] || { fail "$name is built but not packaged"; continue; }
  case $name in
    vortanik-batch)
      for format in text json sarif junit; do
        compare "$name --format $format" "$cases" "$built" "$root/usr/bin/$name" \
          --jobs 2 --format "$format" .
      done
      ;;
    vortanik-plot)
      for dir in "$cases"/*/; do
        for file in "$dir"*.ibs; do
          (cd "$dir" && "$built" --output built.html "$(basename "$file")" > /dev/null 2>&1)
          (cd "$dir" && LD_LIBRARY_PATH=$libdir "$root/usr/bin/$name" --output installed.html "$(basename "$file")" \
            > /dev/null 2>&1)
          cmp -s "$dir/built.html" "$dir/installed.html" ||
            fail "$name $(basename "$file"): the installed page differs from the build tree's"
          rm -f "$dir/built.html" "$dir/installed.html"
        done
      done
      ;;
    *) compare "$name --version" "$cases" "$built" "$root/usr/bin/$name" --version ;;
  esac
done

# The Python module, imported from the unpacked root: it finds the library beside it by itself.
if [ -n "$python" ]; then
  module_dir=$(dirname "$(find "$root/usr/lib" -name 'vortanik*.so' -path '*python3*' | head -1)")
  got=$(cd "$cases/example" && PYTHONPATH=$module_dir "$python" -c '
import vortanik
result = vortanik.check("buffer.ibs")
print(vortanik.__version__, result.status, result.passed, vortanik.__file__.startswith(r"'"$root"'"))' 2>&1)
  [ "$got" = "$version 0 True True" ] || fail "python3-vortanik: $got"
  # Installed, the module is where that Python looks.
  "$python" -c 'import sys; print("\n".join(sys.path))' | grep -qxF "${module_dir#"$root"}" ||
    fail "python3-vortanik: ${module_dir#"$root"} is not on the path of $python"
  field python3-vortanik Depends | grep -q 'python3 (>= ' ||
    fail "python3-vortanik: Depends: $(field python3-vortanik Depends)"
fi

# --- building against the development package ---------------------------------------------------
cat > "$work/consumer.cpp" <<'CPP'
#include <cstdio>
#include <vortanik/vortanik.hpp>
int main(int, char **argv) {
  const vortanik::Result result = vortanik::check_file(argv[1]);
  std::printf("%s %d %s\n", std::string(vortanik::version()).c_str(), result.status,
              result.passed ? "passed" : "failed");
}
CPP
pc_dir=$(dirname "$(find "$root/usr/lib" -name vortanik.pc)")
pc_prefix=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=prefix vortanik)
[ "$pc_prefix" = /usr ] || fail "vortanik.pc names the prefix \"$pc_prefix\", not /usr"
# Built against the unpacked root, as it would be against /usr once installed.
if flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --define-variable=prefix="$root/usr" \
             --cflags --libs vortanik) &&
   c++ -std=c++17 "$work/consumer.cpp" $flags -o "$work/consumer" 2> "$work/cxx.err"; then
  readelf -d "$work/consumer" | grep -q "NEEDED.*\[libvortanik.so.$abi\]" ||
    fail "the consumer does not link libvortanik.so.$abi"
  got=$(cd "$cases/example" && LD_LIBRARY_PATH=$libdir "$work/consumer" buffer.ibs)
  [ "$got" = "V$version 0 passed" ] || fail "the consumer printed \"$got\""
else
  fail "building against the unpacked development package: $flags $(cat "$work/cxx.err")"
fi

# --- lintian ------------------------------------------------------------------------------------
lintian --tag-display-limit 0 "${deb[@]}" > "$work/lintian.out" 2> "$work/lintian.err"
cat "$work/lintian.out"
grep -q '^E: ' "$work/lintian.out" && fail "lintian reports errors"
grep -v 'running with root privileges' "$work/lintian.err"

if [ $failures != 0 ]; then
  echo "deb_test: $failures failure(s)"
  exit 1
fi
echo "deb_test: packages, unpacked programs and lintian all right"
