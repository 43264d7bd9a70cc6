#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time.
# Fails on any crash, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DVO_FUZZ=ON -DVO_BUILD_TESTS=OFF \
  -DVO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# One line per fuzzer: its folder in the build, its name (the fuzzer is <name>_fuzzer, its seeds
# corpus/<name>) and the largest single allocation in MB that is not a finding.
# - server_message: no payload may make the decoder reserve more than 64 MB.
# - gltf: the largest image a file may embed (4096 x 4096, 16-bit RGBA) decodes into 128 MB.
fuzzers=(
  "shared/fuzz server_message 64"
  "engine/fuzz gltf 160"
)
for entry in "${fuzzers[@]}"; do
  read -r folder name malloc_limit <<<"$entry"
  fuzz_dir="$build_dir/$folder"
  fuzzer="$fuzz_dir/${name}_fuzzer"
  seeds="$fuzz_dir/corpus/$name"
  # New inputs go to a scratch corpus, so the generated seeds stay as built.
  work="$fuzz_dir/work/$name"
  artifacts="$fuzz_dir/artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  echo "fuzz: $name for ${seconds}s"
  log="$fuzz_dir/$name.log"
  if ! "$fuzzer" "$work" "$seeds" -max_total_time="$seconds" -malloc_limit_mb="$malloc_limit" \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 100 "$log" >&2
    echo "fuzz: $name FAILED; log in $log, reproducer in $artifacts" >&2
    exit 1
  fi
  grep '^stat::' "$log" || true
done
echo "fuzz: all fuzzers passed"
