#!/usr/bin/env bash
# Builds and tests every configuration CI checks: a normal build, one with AddressSanitizer and
# UndefinedBehaviorSanitizer, and one with ThreadSanitizer for the code that runs on several threads.
# Exits non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# NX_JOBS caps build and test jobs when several runs share the machine.
jobs=${NX_JOBS:-$(nproc)}

# run_config <build folder> <ctest label regex or ""> <ctest exclusion regex or ""> <cmake options...>
run_config() {
  local dir=$1 labels=$2 excluded=$3; shift 3
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs"
  ctest --test-dir "$root/$dir" -j "$jobs" --output-on-failure --timeout 600 ${labels:+-L "$labels"} \
    ${excluded:+-E "$excluded"}
}

# Long single-threaded resting-contact scenes: they check physics, which the other two configurations
# cover, and under ThreadSanitizer they only take minutes.
single_threaded_scenes="StackApi\\.|HeldWithoutFallback\\.|WarmStartedRun\\."

echo "== normal build"
run_config build "" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== address and undefined-behaviour sanitizers"
run_config build-asan "" "" -DCMAKE_BUILD_TYPE=Debug -DNX_SANITIZE=ON -DNX_BENCH=OFF
echo "== thread sanitizer: the threads, windows and evaluation tests, and the paints during an evaluation"
run_config build-tsan "^(platform|simulation|vehicles|api|tsan)$" "$single_threaded_scenes" -DCMAKE_BUILD_TYPE=Debug -DNX_TSAN=ON -DNX_BENCH=OFF
