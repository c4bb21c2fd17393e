#!/usr/bin/env bash
# check_install.sh <build dir> <source dir> <libdir>: installs the build into a fresh prefix, checks the
# libraries' versioned names, then builds examples/crash_demo.c as an outside project against the tree,
# once through find_package(nadrix) and once through pkg-config, and runs each program with the
# installed data beside it, as a host keeps it.
set -euo pipefail
build=$1 source=$2 libdir=$3
work=$(mktemp -d "$build/install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for library in nadrix nxplatform; do
  soname=$(readelf -d "$prefix/$libdir/lib$library.so" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
  [[ $soname == "lib$library.so."[0-9]* && -e "$prefix/$libdir/$soname" ]] ||
    { echo "lib$library.so has no versioned SONAME (got '$soname')"; exit 1; }
done
for header in nadrix.h nxplatform.h refapi.h; do
  [[ -f "$prefix/include/$header" ]] || { echo "include/$header is not installed"; exit 1; }
done

# run <program>: the report must hold the contact table of the crash.
run() {
  cp -r "$prefix/bin/data" "$(dirname "$1")/"
  local out
  out=$("$1")
  grep -q "^contact" <<<"$out" || { echo "$1 printed no contact table:"; echo "$out"; exit 1; }
}

cmake -S "$source/tests/install/outside" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DNX_DEMO_SOURCES="$source/examples/crash_demo.c;$source/examples/demo_pictures.c" >/dev/null
cmake --build "$work/cmake" >/dev/null
run "$work/cmake/crash_demo"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
mkdir "$work/pkgconfig"
read -ra cflags <<<"$(pkg-config --cflags nadrix)"
read -ra libs <<<"$(pkg-config --libs nadrix)"
cc -std=c99 "${cflags[@]}" "$source/examples/crash_demo.c" "$source/examples/demo_pictures.c" -o "$work/pkgconfig/crash_demo" "${libs[@]}" -lm \
  -Wl,-rpath,"$(pkg-config --variable=libdir nadrix)"
run "$work/pkgconfig/crash_demo"
echo "crash_demo built against the installed tree through the CMake package and pkg-config, and ran"
