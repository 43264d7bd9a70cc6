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
run_tests() {
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 600
}

run_tests "$build_dir"

# Any finding fails its test. The leak suppressions cover only libraries outside our code (see the file).
# This runtime's own tracking of libraries' dynamic thread-local blocks reads stale ranges once a library
# stays loaded and crashes the leak check; without it, those blocks are still scanned through the
# threads' block tables.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_tests "$sanitizer_dir"

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
