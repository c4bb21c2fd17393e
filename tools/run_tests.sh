#!/usr/bin/env bash
# Builds and tests every configuration CI checks: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

run_config() {
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs"
  ctest --test-dir "$root/$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== normal build"
run_config build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== address and undefined-behaviour sanitizers"
run_config build-asan -DCMAKE_BUILD_TYPE=Debug -DNX_SANITIZE=ON -DNX_BENCH=OFF
