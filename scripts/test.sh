#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the CTest suites (window tests under
# Xvfb with Mesa's software renderer), then the same suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer with a one-minute soak, then the protocol and glTF fuzzers for a bounded time
# each.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-test}
sanitizer_dir=${SANITIZER_BUILD_DIR:-build-asan}

BUILD_DIR=$build_dir bash scripts/build.sh -DVO_WERROR=ON
# Benchmarks are never run, so the sanitizer build leaves them out.
BUILD_DIR=$sanitizer_dir bash scripts/build.sh -DVO_WERROR=ON -DVO_SANITIZE=ON -DVO_BUILD_BENCH=OFF

export LIBGL_ALWAYS_SOFTWARE=1
# The one-minute soak (label "soak") looks for sanitizer findings, so it runs in the sanitizer build only;
# it times its frames and so runs alone.
run_tests() {
  local build=$1
  shift
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
}

run_tests "$build_dir" -LE soak

(
  source scripts/sanitizer_env.sh
  run_tests "$sanitizer_dir"
)

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
