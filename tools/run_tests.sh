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

# What the sanitizer builds leave to the normal build: the long single-threaded resting-contact scenes
# (thousands of steps through code the short resting tests run too; they check physics and take minutes
# with checks), and the repeated runs of the example host, whose every test runs the same program: the
# one that also writes its pictures and video stays.
long_scenes="StackApi\\.|HeldWithoutFallback\\.|WarmStartedRun\\."
demo_repeats="CrashDemo\\.(PrintsWhatTheReadmeShows|EachCars|ReadsTheCommanded|TheBelted)|CrashDemoPictures\\."
left_to_normal="$long_scenes|$demo_repeats"

echo "== normal build"
run_config build "" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== address and undefined-behaviour sanitizers"
run_config build-asan "" "$left_to_normal" -DCMAKE_BUILD_TYPE=Debug -DNX_SANITIZE=ON -DNX_BENCH=OFF
echo "== thread sanitizer: the threads, windows and evaluation tests, and the paints during an evaluation"
run_config build-tsan "^(platform|simulation|vehicles|api|tsan)$" "$left_to_normal" -DCMAKE_BUILD_TYPE=Debug -DNX_TSAN=ON -DNX_BENCH=OFF
