#!/usr/bin/env bash
# Builds the client and starts it. Extra environment (QUORVIK_*) is passed through.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exe=build/client/vezezodovad
if [ ! -x "$exe" ]; then
  echo "The client cannot start yet: the program is not built in this version." >&2
  exit 1
fi
cd "$(dirname "$exe")"
exec ./vezezodovad
