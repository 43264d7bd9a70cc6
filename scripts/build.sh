#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder in BUILD_DIR).
# Extra arguments go to the CMake configure step, e.g. -DVO_WERROR=ON. BUILD_TARGETS (space separated)
# builds only those targets and what they need; without it, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@"
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
