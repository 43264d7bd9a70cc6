#!/usr/bin/env bash
# Builds the client and starts it from its build folder. Extra environment (QUORVIK_*) is passed through.
# With VO_TEST_SERVER=1 the scripted test server runs on 127.0.0.1:25000 for as long as the client does.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program, its asset folder and the test server: no tests or benchmarks on a first run.
BUILD_TARGETS="vezezodovad asset_pack test_server" bash scripts/build.sh
build_dir=${BUILD_DIR:-build}
exe="$build_dir/client/vezezodovad"
server="$build_dir/tools/test_server/test_server"

server_pid=""
if [ "${VO_TEST_SERVER:-0}" = "1" ]; then
  "$server" 25000 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi

cd "$(dirname "$exe")"
./vezezodovad
