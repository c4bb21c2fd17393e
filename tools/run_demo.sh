#!/usr/bin/env bash
# Builds the library and runs the example host, which writes its pictures and video into build/pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
if [ -x "$root/build/bin/crash_demo" ]; then
  mkdir -p "$root/build/pictures"
  "$root/build/bin/crash_demo" "$root/build/pictures"
  echo "pictures and video of the crash: $root/build/pictures" >&2
else
  echo "the example host is not built yet; the libraries are in $root/build/lib"
fi
