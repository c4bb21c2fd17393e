#!/usr/bin/env bash
# Builds the model-reader fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each for a while on a seed corpus made of the test fixtures and the interoperability models.
# Exits non-zero when a target crashes; the input that did it is left in build-fuzz/artifacts/.
# NX_FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${NX_FUZZ_SECONDS:-20}
interop="$root/tests/fixtures/interop/models"
formats=(tqn ase zrm zrs 3ds)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNX_FUZZ=ON -DNX_SANITIZE=ON -DNX_BENCH=OFF >/dev/null
cmake --build "$build" -j 8 --target "${formats[@]/#/fuzz_}"

# seeds <format> <corpus folder>: the fixtures (and real models) whose extension belongs to the format.
seeds() {
  local pattern
  case $1 in
    ase) pattern='.*\.(ase|ass)$' ;;
    *) pattern=".*\.$1\$" ;;
  esac
  find "$root/tests/fixtures" "$interop" -maxdepth 1 -type f -regextype posix-extended -iregex "$pattern" \
    -exec cp {} "$2/" \; 2>/dev/null || true
}

mkdir -p "$build/artifacts"
status=0
for format in "${formats[@]}"; do
  corpus="$build/corpus/$format"
  mkdir -p "$corpus"
  seeds "$format" "$corpus"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$format-")
  [[ $format == ase ]] && options+=(-dict="$root/fuzz/ase.dict")
  echo "== fuzz_$format for ${seconds}s on $(ls "$corpus" | wc -l) inputs"
  if ! "$build/bin/fuzz_$format" "${options[@]}" "$corpus" 2>"$build/fuzz_$format.log"; then
    tail -n 40 "$build/fuzz_$format.log"
    echo "fuzz_$format found a crash: see $build/artifacts/" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$build/fuzz_$format.log" | tail -n 2
  fi
done
exit $status
