#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the client and the tests need.
# Idempotent; runs as root without sudo, or through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dev libgl1-mesa-dri libglm-dev
  libtinygltf-dev libstb-dev libfreetype-dev fonts-dejavu-core
  nlohmann-json3-dev libspdlog-dev libfmt-dev libasio-dev
  libdw-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
