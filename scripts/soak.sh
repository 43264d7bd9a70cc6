#!/usr/bin/env bash
# A long soak: the real client in a hidden window against the hostile test server, driven by random input,
# in the AddressSanitizer/UndefinedBehaviorSanitizer build (built first where needed):
#   scripts/soak.sh [minutes]   (default 30; VO_SOAK_SEED picks the stream, default the current time)
# It fails on a crash, a sanitizer finding, a frame over a second, memory that keeps growing or a malformed
# frame that did not end the connection with its text. Rerun with the printed seed to replay the server's
# stream and the input's choices.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
sanitizer_dir=${SANITIZER_BUILD_DIR:-build-asan}
seed=${VO_SOAK_SEED:-$(date +%s)}

if [[ ! -f "$sanitizer_dir/build.ninja" ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$sanitizer_dir" -G Ninja -DVO_WERROR=ON -DVO_SANITIZE=ON -DVO_BUILD_BENCH=OFF
fi
cmake --build "$sanitizer_dir" --parallel "$(nproc)" --target client_soak_tests

source scripts/sanitizer_env.sh
echo "soak: $minutes min, seed $seed"
cd "$sanitizer_dir/client"
LIBGL_ALWAYS_SOFTWARE=1 VO_SOAK_SECONDS=$((minutes * 60)) VO_SOAK_SEED=$seed \
  xvfb-run -a -s "-screen 0 1920x1080x24" ./client_soak_tests
