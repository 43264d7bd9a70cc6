#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the CTest suites (window tests under
# Xvfb with Mesa's software renderer), then the same suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the protocol and glTF fuzzers for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-test}
sanitizer_dir=${SANITIZER_BUILD_DIR:-build-asan}

BUILD_DIR=$build_dir bash scripts/build.sh -DVO_WERROR=ON
# Benchmarks are never run, so the sanitizer build leaves them out.
BUILD_DIR=$sanitizer_dir bash scripts/build.sh -DVO_WERROR=ON -DVO_SANITIZE=ON -DVO_BUILD_BENCH=OFF

export LIBGL_ALWAYS_SOFTWARE=1
# The soak (label "soak") runs from scripts/soak.sh instead: in a sanitized build the first frame in the
# world, where the software renderer compiles its shaders, can still pass its one-second frame limit.
run_tests() {
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 600 -LE soak
}

run_tests "$build_dir"

(
  source scripts/sanitizer_env.sh
  run_tests "$sanitizer_dir"
)

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
