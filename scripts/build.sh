#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder in BUILD_DIR).
# Extra arguments go to the CMake configure step, e.g. -DVO_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
