#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the CTest suites (window tests under
# Xvfb with Mesa's software renderer), then the protocol and glTF fuzzers for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-test} bash scripts/build.sh -DVO_WERROR=ON
build_dir=${BUILD_DIR:-build-test}

export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
