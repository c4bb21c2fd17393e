#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs each
# for a while: the model readers on a seed corpus made of the test fixtures and the interoperability
# models, the multibody definition and pose readers (fuzz_mbody) on the fixture and sample multibodies,
# the DXF reader (fuzz_dxf) on the real and the crafted drawings,
# the C interface (fuzz_api) on the hand-made call sequences that fuzz_api_seeds writes.
# Exits non-zero when a target crashes or breaks a contract; the input that did it is left in
# build-fuzz/artifacts/. NX_FUZZ_SECONDS sets the time per reader (default 5), NX_FUZZ_API_SECONDS the
# time of the C interface (default 30), NX_JOBS the build jobs (default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${NX_FUZZ_SECONDS:-5}
api_seconds=${NX_FUZZ_API_SECONDS:-30}
interop="$root/tests/fixtures/interop/models"
formats=(tqn ase zrm zrs 3ds mbody image dxf)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNX_FUZZ=ON -DNX_SANITIZE=ON -DNX_BENCH=OFF >/dev/null
cmake --build "$build" -j "${NX_JOBS:-6}" --target "${formats[@]/#/fuzz_}" fuzz_api fuzz_api_seeds

# seeds <format> <corpus folder>: the fixtures (and real models) whose extension belongs to the format.
seeds() {
  local pattern
  case $1 in
    ase) pattern='.*\.(ase|ass)$' ;;
    mbody) pattern='.*\.(def|pose)$' ;;
    image) pattern='.*\.(bmp|png|jpe?g)$' ;;
    *) pattern=".*\.$1\$" ;;
  esac
  find "$root/tests/fixtures" "$interop" "$root/data/multibodies" "$root/tests/fixtures/dxf" "$root/tests/fixtures/interop/dxf" \
    -maxdepth 1 -type f -regextype posix-extended -iregex "$pattern" -exec cp {} "$2/" \; 2>/dev/null || true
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
  # The multibody files are read a byte at a time and build a mesh per part: inputs of 1 KB hold blocks of
  # every kind and keep each run's parts, time and memory bounded.
  [[ $format == mbody ]] && options+=(-dict="$root/fuzz/mbody.dict" -max_len=1024)
  # Drawings are lines of group codes and values: short inputs mutate into every entity and block form.
  [[ $format == dxf ]] && options+=(-dict="$root/fuzz/dxf.dict" -max_len=8192)
  echo "== fuzz_$format for ${seconds}s on $(ls "$corpus" | wc -l) inputs"
  if ! "$build/bin/fuzz_$format" "${options[@]}" "$corpus" 2>"$build/fuzz_$format.log"; then
    tail -n 40 "$build/fuzz_$format.log"
    echo "fuzz_$format found a crash: see $build/artifacts/" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|cov:' "$build/fuzz_$format.log" | tail -n 2
  fi
done
corpus="$build/corpus/api"
mkdir -p "$corpus"
"$build/bin/fuzz_api_seeds" "$corpus"
echo "== fuzz_api for ${api_seconds}s on $(ls "$corpus" | wc -l) inputs"
if ! "$build/bin/fuzz_api" -max_total_time="$api_seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/api-" "$corpus" 2>"$build/fuzz_api.log"; then
  tail -n 40 "$build/fuzz_api.log"
  echo "fuzz_api found a crash or a broken contract: see $build/artifacts/" >&2
  status=1
else
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$build/fuzz_api.log"
fi
exit $status
